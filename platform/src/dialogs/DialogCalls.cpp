// The dialog calls of the programs' API.

#include "dialogs/DialogBuilder.h"
#include "dialogs/DialogKeyboard.h"
#include "dialogs/DialogNavigation.h"
#include "dialogs/DialogState.h"
#include "dialogs/DialogUnits.h"
#include "dialogs/ModalLoop.h"
#include "platform/Dialogs.h"
#include "platform/Hooks.h"
#include "platform/Memory.h"
#include "platform/Resources.h"
#include "platform/Tasks.h"
#include "platform/Windows.h"

#include <cstdio>
#include <limits>
#include <span>
#include <string>

using namespace platform::dialogs;

namespace {

// A template handed over as a bare pointer is read no further than one segment, the most the
// original could hold, or the end of the global block it lies in.
constexpr size_t kSegmentBytes = 0x10000;

// A bad template and a failed creation both give a null handle, but only the first prints its
// reason here. The parsed template is local, so it is gone once this returns.
HWND CreateFromBytes(std::span<const uint8_t> bytes, const DialogRequest& request)
{
    std::string error;
    std::optional<DialogTemplate> dialog = DialogTemplate::Parse(bytes, error);
    if (!dialog) {
        std::fprintf(stderr, "dialog template: %s\n", error.c_str());
        return HWND();
    }
    return DialogBuilder::Create(*dialog, request);
}

// A named DIALOG resource of a module, locked while it lives.
class DialogResource {
public:
    // A resource that is missing or cannot be locked leaves m_bytes empty, which is what Found
    // reports.
    DialogResource(HINSTANCE instance, LPCSTR name)
    {
        HRSRC found = FindResource(instance, name, RT_DIALOG);
        if (!found)
            return;
        m_loaded = LoadResource(instance, found);
        if (const void* data = LockResource(m_loaded))
            m_bytes = std::span(static_cast<const uint8_t*>(data), SizeofResource(instance, found));
    }
    ~DialogResource()
    {
        if (!m_loaded)
            return;
        UnlockResource(m_loaded);
        FreeResource(m_loaded);
    }
    // A copy would unlock and free the same resource a second time.
    DialogResource(const DialogResource&) = delete;
    DialogResource& operator=(const DialogResource&) = delete;

    [[nodiscard]] bool Found() const { return !m_bytes.empty(); }
    [[nodiscard]] std::span<const uint8_t> Bytes() const { return m_bytes; }

private:
    HGLOBAL m_loaded;
    std::span<const uint8_t> m_bytes;
};

std::span<const uint8_t> TemplateAt(const void* pointer)
{
    auto* bytes = static_cast<const uint8_t*>(pointer);
    // Locking gives the block's start, to measure how much lies after the pointer: 256 bytes into
    // a block of 4096 leaves 3840. The unlock at once restores the lock count. A pointer outside
    // the block found falls through to the segment limit.
    if (HGLOBAL block = GlobalHandle(pointer)) {
        auto* base = static_cast<const uint8_t*>(GlobalLock(block));
        GlobalUnlock(block);
        DWORD size = GlobalSize(block);
        if (base && bytes >= base && bytes < base + size)
            return std::span(bytes, static_cast<size_t>(base + size - bytes));
    }
    return std::span(bytes, kSegmentBytes);
}

DialogRequest RequestOf(HINSTANCE instance, HWND owner, DLGPROC proc, LPARAM initParam)
{
    DialogRequest request;
    request.instance = instance;
    request.owner = owner;
    request.proc = proc;
    request.initParam = initParam;
    return request;
}

// Runs a modal dialog made by `make` once its owner has been disabled.
template <class Make>
int RunModal(HWND owner, Make make)
{
    ModalLoop loop(owner);
    HWND dialog = make();
    // A dialog destroyed during WM_INITDIALOG comes back null from DialogBuilder and so gives -1,
    // as a bad template does.
    return dialog ? loop.Run(dialog, MSGF_DIALOGBOX) : -1;
}

} // namespace

int DialogBox(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc)
{
    return DialogBoxParam(instance, templateName, owner, proc, 0);
}

int DialogBoxParam(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc, LPARAM initParam)
{
    // This local outlives RunModal, so the resource stays locked until the dialog has ended.
    DialogResource resource(instance, templateName);
    if (!resource.Found())
        return -1;
    return RunModal(owner, [&] { return CreateFromBytes(resource.Bytes(), RequestOf(instance, owner, proc, initParam)); });
}

int DialogBoxIndirect(HINSTANCE instance, HGLOBAL dialogTemplate, HWND owner, DLGPROC proc)
{
    return DialogBoxIndirectParam(instance, dialogTemplate, owner, proc, 0);
}

int DialogBoxIndirectParam(HINSTANCE instance, HGLOBAL dialogTemplate, HWND owner, DLGPROC proc, LPARAM initParam)
{
    const void* data = GlobalLock(dialogTemplate);
    // Tested before RunModal, so a template that cannot be locked leaves the owner untouched.
    if (!data)
        return -1;
    auto bytes = std::span(static_cast<const uint8_t*>(data), GlobalSize(dialogTemplate));
    return RunModal(owner, [&] {
        HWND dialog = CreateFromBytes(bytes, RequestOf(instance, owner, proc, initParam));
        // Unlocked whether or not the dialog was made, and before the loop starts, so this lock is
        // not held while the dialog runs.
        GlobalUnlock(dialogTemplate);
        return dialog;
    });
}

HWND CreateDialog(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc)
{
    return CreateDialogParam(instance, templateName, owner, proc, 0);
}

HWND CreateDialogParam(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc, LPARAM initParam)
{
    DialogResource resource(instance, templateName);
    return resource.Found() ? CreateFromBytes(resource.Bytes(), RequestOf(instance, owner, proc, initParam)) : HWND();
}

HWND CreateDialogIndirect(HINSTANCE instance, const void* dialogTemplate, HWND owner, DLGPROC proc)
{
    return CreateDialogIndirectParam(instance, dialogTemplate, owner, proc, 0);
}

HWND CreateDialogIndirectParam(HINSTANCE instance, const void* dialogTemplate, HWND owner, DLGPROC proc, LPARAM initParam)
{
    if (!dialogTemplate)
        return HWND();
    return CreateFromBytes(TemplateAt(dialogTemplate), RequestOf(instance, owner, proc, initParam));
}

void EndDialog(HWND dialog, int result)
{
    if (!IsWindow(dialog))
        return;
    // The result is recorded both with the dialog and with ModalLoop; this function does not call
    // DestroyWindow itself.
    DialogState(dialog).End(result);
    ModalLoop::NoteEnd(dialog, result);
    // A loop waiting on another task must wake to see it has ended.
    if (GetWindowTask(dialog) != GetCurrentTask())
        PostMessage(dialog, WM_NULL, 0, 0);
}

BOOL IsDialogMessage(HWND dialog, MSG* msg)
{
    return DialogKeyboard::IsDialogMessage(dialog, msg, MSGF_DIALOGBOX);
}

HWND GetDlgItem(HWND dialog, int id)
{
    // Looks at direct children only and stops at the first match, so of duplicate ids the first in
    // window order is found. Ids compare as 16-bit words: -1 finds a control whose id is 65535.
    for (HWND h = GetWindow(dialog, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT))
        if (GetWindowWord(h, GWW_ID) == static_cast<WORD>(id))
            return h;
    return HWND();
}

int GetDlgCtrlID(HWND hwnd)
{
    return GetWindowWord(hwnd, GWW_ID);
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT msg, WPARAM wParam, LPARAM lParam)
{
    HWND item = GetDlgItem(dialog, id);
    // 0 also stands for a missing control, so IsDlgButtonChecked reports a missing button as
    // unchecked, and CheckRadioButton passes over gaps in its range.
    return item ? SendMessage(item, msg, wParam, lParam) : 0;
}

void SetDlgItemText(HWND dialog, int id, LPCSTR text)
{
    if (HWND item = GetDlgItem(dialog, id))
        SetWindowText(item, text);
}

int GetDlgItemText(HWND dialog, int id, LPSTR buffer, int size)
{
    HWND item = GetDlgItem(dialog, id);
    if (item)
        return GetWindowText(item, buffer, size);
    // A missing control reads as empty text, so the buffer does not keep what it held before.
    if (buffer && size > 0)
        buffer[0] = '\0';
    return 0;
}

void SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned)
{
    // When isSigned, the low 16 bits are taken as a signed number: 65535 is shown as -1.
    std::string text = isSigned ? std::to_string(static_cast<SHORT>(value)) : std::to_string(value);
    SetDlgItemText(dialog, id, text.c_str());
}

// Accepts leading blanks, a minus sign when isSigned, then digits up to the end of the text.
// Anything else fails, so "12 " and "+5" both give 0. Since 0 is also a valid number, only
// translated tells the two apart. A negative value comes back converted to UINT, for the caller to
// read as signed.
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned)
{
    if (translated)
        *translated = FALSE;
    char text[64] {};
    GetDlgItemText(dialog, id, text, sizeof text);
    const char* p = text;
    while (*p == ' ' || *p == '\t')
        ++p;
    bool negative = isSigned && *p == '-';
    if (negative)
        ++p;
    if (*p < '0' || *p > '9')
        return 0;
    long value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + (*p - '0');
        // Stopping past 65535 keeps value from overflowing however many digits follow. The signed
        // limits are tested later, once the sign is applied, so -32768 passes and 32768 does not.
        if (value > 0xFFFF)
            return 0;
    }
    if (*p != '\0')
        return 0;
    if (negative)
        value = -value;
    long lowest = isSigned ? std::numeric_limits<SHORT>::min() : 0;
    long highest = isSigned ? std::numeric_limits<SHORT>::max() : std::numeric_limits<UINT>::max();
    if (value < lowest || value > highest)
        return 0;
    if (translated)
        *translated = TRUE;
    return static_cast<UINT>(value);
}

void CheckDlgButton(HWND dialog, int id, UINT check)
{
    SendDlgItemMessage(dialog, id, BM_SETCHECK, check, 0);
}

UINT IsDlgButtonChecked(HWND dialog, int id)
{
    return static_cast<UINT>(SendDlgItemMessage(dialog, id, BM_GETCHECK, 0, 0));
}

void CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId)
{
    // A checkId outside the range clears every button in it.
    for (int id = firstId; id <= lastId; ++id)
        SendDlgItemMessage(dialog, id, BM_SETCHECK, id == checkId ? 1 : 0, 0);
}

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous)
{
    return DialogNavigation::NextTabItem(dialog, control, previous != FALSE);
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous)
{
    return DialogNavigation::NextGroupItem(dialog, control, previous != FALSE);
}

DWORD GetDialogBaseUnits()
{
    // The width goes in the low word and the height in the high one: 8 by 16 gives 0x00100008.
    auto [width, height] = DialogUnits::BaseUnits();
    return MAKELONG(static_cast<WORD>(width), static_cast<WORD>(height));
}

// The window argument is not used. The base is the one DialogBuilder takes for templates in dialog
// units, so the result lines up with the controls it placed.
void MapDialogRect(HWND, RECT* rect)
{
    if (rect)
        *rect = DialogUnits::ToPixels(*rect, DialogUnits::BaseUnits());
}
