#pragma once
// The common file dialogs: GetOpenFileName and GetSaveFileName run a modal dialog on the dialog
// manager, from the standard template or the caller's own, with an optional hook procedure that
// sees the dialog's messages before the dialog does. Folders and drives are shown in DOS form.

#include "platform/Types.h"

// The hook answers nonzero when it handled a message; the dialog then leaves it alone.
using LPOFNHOOKPROC = UINT (*)(HWND, UINT, WPARAM, LPARAM);

// Field for field in the original order; the strings are the caller's buffers.
struct OPENFILENAME {
    DWORD lStructSize = 0;
    HWND hwndOwner;
    HINSTANCE hInstance; // the custom template's module, or the template itself with OFN_ENABLETEMPLATEHANDLE
    LPCSTR lpstrFilter = nullptr; // pairs of description and pattern(s) ("*.MID;*.RMI"), ending in an empty one
    LPSTR lpstrCustomFilter = nullptr;
    DWORD nMaxCustFilter = 0;
    DWORD nFilterIndex = 0; // 1-based; 0 takes the first pair
    LPSTR lpstrFile = nullptr; // in: the initial name (may be empty); out: the full path
    DWORD nMaxFile = 0;
    LPSTR lpstrFileTitle = nullptr; // out: the name without its folder
    DWORD nMaxFileTitle = 0;
    LPCSTR lpstrInitialDir = nullptr;
    LPCSTR lpstrTitle = nullptr;
    DWORD Flags = 0;
    UINT nFileOffset = 0;
    UINT nFileExtension = 0;
    LPCSTR lpstrDefExt = nullptr; // appended (without the dot) to a name typed without extension
    LPARAM lCustData = 0;
    LPOFNHOOKPROC lpfnHook = nullptr;
    LPCSTR lpTemplateName = nullptr;
};
using LPOPENFILENAME = OPENFILENAME*;

constexpr DWORD OFN_READONLY = 0x00000001;
constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
constexpr DWORD OFN_SHOWHELP = 0x00000010;
constexpr DWORD OFN_ENABLEHOOK = 0x00000020;
constexpr DWORD OFN_ENABLETEMPLATE = 0x00000040;
constexpr DWORD OFN_ENABLETEMPLATEHANDLE = 0x00000080;
constexpr DWORD OFN_NOVALIDATE = 0x00000100;
constexpr DWORD OFN_ALLOWMULTISELECT = 0x00000200;
constexpr DWORD OFN_EXTENSIONDIFFERENT = 0x00000400;
constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;
constexpr DWORD OFN_CREATEPROMPT = 0x00002000;
constexpr DWORD OFN_SHAREAWARE = 0x00004000;
constexpr DWORD OFN_NOREADONLYRETURN = 0x00008000;
constexpr DWORD OFN_NOTESTFILECREATE = 0x00010000;

// The controls of the standard templates; a custom template keeps the ids it uses.
constexpr int chx1 = 1040; // Read Only
constexpr int pshHelp = 1038;
constexpr int stc1 = 1088; // the current folder
constexpr int stc2 = 1089;
constexpr int stc3 = 1090;
constexpr int stc4 = 1091;
constexpr int lst1 = 1120; // files
constexpr int lst2 = 1121; // folders
constexpr int cmb1 = 1136; // file types
constexpr int cmb2 = 1137; // drives
constexpr int edt1 = 1152; // file name

// Registered messages. The Help button sends HELPMSGSTRING to the owner with the dialog in
// wParam and the OPENFILENAME in lParam.
inline constexpr const char* HELPMSGSTRING = "commdlg_help";
// Sent to the hook once a name has passed the checks and been written into the OPENFILENAME;
// a nonzero answer refuses it and keeps the dialog up.
inline constexpr const char* FILEOKSTRING = "commdlg_FileNameOK";

// CommDlgExtendedError codes.
constexpr DWORD CDERR_DIALOGFAILURE = 0xFFFF;
constexpr DWORD CDERR_STRUCTSIZE = 0x0001;
constexpr DWORD CDERR_INITIALIZATION = 0x0002;
constexpr DWORD CDERR_NOTEMPLATE = 0x0003;
constexpr DWORD CDERR_NOHINSTANCE = 0x0004;
constexpr DWORD CDERR_FINDRESFAILURE = 0x0006;
constexpr DWORD CDERR_LOADRESFAILURE = 0x0007;
constexpr DWORD CDERR_NOHOOK = 0x000B;
constexpr DWORD FNERR_SUBCLASSFAILURE = 0x3001;
constexpr DWORD FNERR_INVALIDFILENAME = 0x3002;
constexpr DWORD FNERR_BUFFERTOOSMALL = 0x3003;

// TRUE when the user chose a file: lpstrFile holds its full DOS path (with OFN_ALLOWMULTISELECT
// and several files, the folder then the names, separated by blanks), nFileOffset and
// nFileExtension index into it, nFilterIndex is the type last chosen. FALSE on Cancel or an
// error; CommDlgExtendedError then tells which (0 for Cancel).
BOOL GetOpenFileName(OPENFILENAME* ofn);
// As GetOpenFileName, titled "Save As"; OFN_OVERWRITEPROMPT asks before an existing file is chosen.
BOOL GetSaveFileName(OPENFILENAME* ofn);
DWORD CommDlgExtendedError();
