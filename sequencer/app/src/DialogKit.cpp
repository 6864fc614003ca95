/*
 * Builds dialogs from template bytes by creating the frame and each control itself.
 * CreateSequencerDialog finds the template resource and passes it to BuildDialogFromTemplate;
 * RunSequencerDialog wraps the same creation in a modal loop. The dialog procedure is attached
 * after the frame exists and gets WM_INITDIALOG once the controls are in place.
 */
#include "sequencer/app/DialogKit.h"

#include "rack/DialogResource.h"
#include "rack/DialogTemplate.h"
#include "rack/QorDialog.h"

#include "platform/Input.h"
#include "platform/Painting.h"
#include "platform/Windows.h"

#include <optional>

BOOL InitDialogKit()
{
    return TRUE;
}

HWND BuildDialogFromTemplate(HINSTANCE instance, std::span<const uint8_t> dialogTemplate, HWND owner, DLGPROC proc)
{
    std::optional<DialogTemplateView> view = DialogTemplateView::Parse(dialogTemplate);
    if (!view)
        return HWND();
    // A child pane keeps its place in the owner's client area; anything else goes from the owner's corner.
    const DialogFrame frame = PlaceTemplateDialog(*view, owner, (view->style & WS_CHILD) != 0);
    // WS_VISIBLE is held back so that the frame does not appear before its controls; it is shown
    // further down if the template asked for it. The parsed view goes along as the creation
    // parameter.
    HWND dialog = CreateWindow(kDialogClassName, view->caption, view->style & ~WS_VISIBLE, frame.x, frame.y,
        frame.width, frame.height, owner, HMENU(), instance, &*view);
    if (!dialog)
        return HWND();
    // Only now: the creation messages went to the system's dialog procedure alone.
    SetWindowLong(dialog, DWL_DLGPROC, reinterpret_cast<LONG_PTR>(proc));
    HWND first;
    bool complete = true;
    for (const DialogItemView& item : view->items) {
        HWND control = CreateWindow(item.className, item.text, item.style, item.x, item.y, item.cx, item.cy, dialog,
            HMENU(item.id), instance, nullptr);
        if (!control) {
            complete = false;
            break;
        }
        if (!first)
            first = control;
    }
    // The procedure can reach all its controls by id during WM_INITDIALOG. As with system dialogs,
    // a nonzero answer lets the proposed control take the focus, and zero keeps the focus the
    // procedure set itself.
    if (complete && first) {
        HWND focus = FirstTabStop(dialog, first);
        if (SendMessage(dialog, WM_INITDIALOG, focus.value, 0))
            SetFocus(focus);
    }
    TrimDialogSystemMenu(dialog, view->style);
    if (view->style & WS_VISIBLE)
        ShowWindow(dialog, SW_SHOW);
    UpdateWindow(dialog);
    return dialog;
}

HWND CreateSequencerDialog(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc)
{
    DialogResource resource(instance, templateName);
    if (resource.Bytes().empty())
        return HWND();
    return BuildDialogFromTemplate(instance, resource.Bytes(), owner, proc);
}

int RunSequencerDialog(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc)
{
    return RunModalLoop(owner, [&] { return CreateSequencerDialog(instance, templateName, owner, proc); });
}
