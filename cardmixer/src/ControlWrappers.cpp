/*
 * Wraps dialog controls as objects that hold a value and keep the window in step with it. Setters
 * store the value first and then send a message through SendToControl, which drops it if the
 * window is gone. The button classes also own the bitmaps they load, and their destructors must
 * run while those handles are still valid.
 */
#include "cardmixer/ControlWrappers.h"

#include "controls/Fadro.h"
#include "platform/Bitmaps.h"
#include "platform/Dialogs.h"
#include "platform/Gdi.h"
#include "platform/Windows.h"
#include "rack/ProgramInstance.h"

#include <cstring>

namespace cardmixer {

namespace {

constexpr int kClassNameChars = 100;

bool IsBitmapButton(HWND window)
{
    char name[kClassNameChars] = "";
    GetClassName(window, name, sizeof name);
    // Compares only the length of the known class name, so a longer name that starts with it
    // matches too.
    return std::strncmp(name, kBitmapButtonClass, std::strlen(kBitmapButtonClass)) == 0;
}

// The bitmap travels in wParam; a zero lParam redraws the button.
WPARAM BitmapParam(HBITMAP bitmap) { return bitmap.value; }

} // namespace

LRESULT SendToControl(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!IsWindow(window))
        return 0;
    return SendMessage(window, message, wParam, lParam);
}

DlgControl::DlgControl(HWND dialog, int controlId)
    : window(GetDlgItem(dialog, controlId))
    , id(static_cast<WORD>(controlId))
{
}

SliderControl::SliderControl(HWND dialog, int controlId)
    : ValueControl(dialog, controlId)
{
    SendToControl(window, CM_SETRANGE, 0, MAKELONG(0, kTopValue));
    Set(kTopValue);
}

void SliderControl::Set(int16_t value)
{
    m_value = value;
    // The slider counts from the top down, so kTopValue sits at position 0. Get reverses this, and
    // a missing window, which answers 0, therefore reads as kTopValue.
    SendToControl(window, CM_SETPOS, static_cast<WPARAM>(kTopValue - value), 0);
}

int16_t SliderControl::Get()
{
    const auto position = static_cast<int16_t>(SendToControl(window, CM_GETPOS, 0, 0));
    m_value = static_cast<int16_t>(kTopValue - position);
    return m_value;
}

StateButton::StateButton(HWND dialog, int controlId, LPCSTR onBitmap, LPCSTR offBitmap)
    : ValueControl(dialog, controlId)
{
    // Both names are needed; with one missing, neither bitmap is loaded and Set falls back to the
    // latch message.
    if (onBitmap && offBitmap) {
        m_on = LoadBitmap(ProgramInstance(), onBitmap);
        m_off = LoadBitmap(ProgramInstance(), offBitmap);
    }
    Set(kOff);
}

StateButton::~StateButton()
{
    if (!m_on && !m_off)
        return;
    // The button must let go of the bitmap before it is deleted, or it could paint with a dead
    // handle.
    SendToControl(window, CM_SETBITMAP, 0, 0);
    DeleteObject(m_on);
    DeleteObject(m_off);
}

void StateButton::Set(int16_t value)
{
    // Zero and negative values become kOff, others kOn. The state is kept even when the dialog has
    // no such control.
    m_value = value <= 0 ? kOff : kOn;
    if (!window)
        return;
    const bool on = m_value == kOn;
    if (!IsBitmapButton(window))
        SendToControl(window, CM_SETSTATE, on ? 1 : 0, 0);
    else if (m_on || m_off)
        SendToControl(window, CM_SETBITMAP, BitmapParam(on ? m_on : m_off), 0);
    else
        SendToControl(window, CM_SETLATCH, on ? 1 : 0, 0);
}

BitmapButtonControl::BitmapButtonControl(HWND dialog, int controlId, LPCSTR bitmap)
    : ValueControl(dialog, controlId)
{
    if (!bitmap)
        return;
    m_bitmap = LoadBitmap(ProgramInstance(), bitmap);
    SendToControl(window, CM_SETBITMAP, BitmapParam(m_bitmap), 0);
}

BitmapButtonControl::~BitmapButtonControl()
{
    if (!m_bitmap)
        return;
    SendToControl(window, CM_SETBITMAP, 0, 0);
    DeleteObject(m_bitmap);
}

} // namespace cardmixer
