#pragma once
// Menus and accelerators: menu bars, pop-up menus and the system menu, built by calls or loaded
// from MENU resources, drawn in the frame and tracked by mouse and keyboard; accelerator tables
// loaded from ACCELERATORS resources. The MF_ and accelerator flags live in Styles.h.
//
// While a menu is tracked the owner gets WM_INITMENU (the menu bar or system menu), then
// WM_INITMENUPOPUP (pop-up, MAKELONG(index, is system menu)) before each pop-up opens, and
// WM_MENUSELECT as the selection moves: wParam the item id or, for an item that opens a pop-up,
// the pop-up's handle; lParam MAKELONG(MF_ flags of the item, menu holding it). The closing
// WM_MENUSELECT has wParam 0 and lParam MAKELONG(0xFFFF, 0). Every message the loop takes is offered
// to the WH_MSGFILTER hooks with MSGF_MENU first. A chosen item posts WM_COMMAND (id, lParam 0),
// or WM_SYSCOMMAND for the system menu.

#include "platform/Messages.h"
#include "platform/Styles.h"

// TrackPopupMenu flags.
constexpr UINT TPM_LEFTBUTTON = 0x0000;
constexpr UINT TPM_RIGHTBUTTON = 0x0002;
constexpr UINT TPM_LEFTALIGN = 0x0000;
constexpr UINT TPM_CENTERALIGN = 0x0004;
constexpr UINT TPM_RIGHTALIGN = 0x0008;

// The high word of a WM_MENUCHAR answer: what to do with a character no item has as mnemonic.
constexpr WORD MNC_IGNORE = 0;
constexpr WORD MNC_CLOSE = 1;
constexpr WORD MNC_EXECUTE = 2;

// One accelerator, as ACCELERATORS resources hold them (the last entry has 0x80 in fFlags).
struct ACCEL {
    BYTE fVirt = 0; // FVIRTKEY, FSHIFT, FCONTROL, FALT, FNOINVERT
    WORD key = 0;   // a virtual key with FVIRTKEY, a character otherwise
    WORD cmd = 0;
};

[[nodiscard]] HMENU CreateMenu();
[[nodiscard]] HMENU CreatePopupMenu();
// A MENU resource of the module; 0 when it is missing or malformed.
[[nodiscard]] HMENU LoadMenu(HINSTANCE instance, LPCSTR name);
// Destroys the menu and every pop-up under it.
BOOL DestroyMenu(HMENU menu);
BOOL IsMenu(HMENU menu);

// The window's menu bar; SetMenu does not destroy the old one. Only top-level windows have one.
BOOL SetMenu(HWND hwnd, HMENU menu);
HMENU GetMenu(HWND hwnd);
// Repaints the menu bar after its items changed.
void DrawMenuBar(HWND hwnd);
// The window's own copy of the system menu: Restore, Move, Size, Minimize, Maximize, a separator,
// Close, a separator, Switch To..., then whatever the program appends. `revert` throws the copy
// away (the result is then 0) so that the standard menu is back.
HMENU GetSystemMenu(HWND hwnd, BOOL revert);

// Items are found by command id (MF_BYCOMMAND, searching pop-ups too) or by position
// (MF_BYPOSITION). With MF_POPUP, `idOrPopup` is the pop-up's handle; with MF_STRING, `item` the
// text ("&" marks the mnemonic, "\t" starts the accelerator text).
BOOL AppendMenu(HMENU menu, UINT flags, UINT idOrPopup, LPCSTR item);
BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT idOrPopup, LPCSTR item);
BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT idOrPopup, LPCSTR item);
// DeleteMenu destroys a pop-up the item opens; RemoveMenu leaves it to the caller.
BOOL DeleteMenu(HMENU menu, UINT position, UINT flags);
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags);
// Both return the previous state (MF_CHECKED or MF_UNCHECKED; MF_ENABLED, MF_GRAYED or
// MF_DISABLED), -1 when there is no such item.
int CheckMenuItem(HMENU menu, UINT item, UINT flags);
int EnableMenuItem(HMENU menu, UINT item, UINT flags);
BOOL HiliteMenuItem(HWND hwnd, HMENU menu, UINT item, UINT flags);
HMENU GetSubMenu(HMENU menu, int position);
int GetMenuItemCount(HMENU menu); // -1 for no menu
// -1 for an item that opens a pop-up or a missing one; 0 for a separator.
UINT GetMenuItemID(HMENU menu, int position);
// Copies the text (up to size - 1 characters); returns its length, 0 when there is no item.
int GetMenuString(HMENU menu, UINT item, LPSTR buffer, int size, UINT flags);
// The item's MF_ flags, with the pop-up's item count in the high byte for an item that opens one;
// (UINT)-1 when there is no such item.
UINT GetMenuState(HMENU menu, UINT item, UINT flags);

// Shows the pop-up at a screen point and tracks it until an item is chosen or it is dismissed;
// the command goes to `owner`.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* reserved2);

// An ACCELERATORS resource of the module; 0 when missing or malformed.
[[nodiscard]] HACCEL LoadAccelerators(HINSTANCE instance, LPCSTR name);
// A table of the entries given (the last-entry bit is not needed).
[[nodiscard]] HACCEL CreateAcceleratorTable(const ACCEL* entries, int count);
BOOL DestroyAcceleratorTable(HACCEL table);
// Matches a WM_KEYDOWN or WM_SYSKEYDOWN with the virtual-key entries and a WM_CHAR or WM_SYSCHAR
// with the character entries, with Shift, Ctrl and Alt as the entry gives them. A match sends
// WM_COMMAND (cmd, MAKELONG(0, 1)) to `hwnd`, or WM_SYSCOMMAND for a system-menu command, unless
// the menu item of that id is disabled; TRUE when the message matched.
int TranslateAccelerator(HWND hwnd, HACCEL table, MSG* msg);
