/*
 * Turns dialog button notifications into state changes on mixer lines, plain callbacks and sets of
 * exclusive switches. An OnCommand returns 0 for a control the group does not own and 1 for its
 * own, even if the notification code changes nothing. Toggling groups flip the button first and
 * then read it back as the value to pass on, so the button itself holds the state between calls.
 * Groups tied to lines refresh the opposite way, from line to button.
 */
#include "cardmixer/SwitchGroups.h"

#include "controls/Fadro.h"

namespace cardmixer {

namespace {

// Anything other than kOn counts as off, so an unexpected value flips to kOn.
int16_t Opposite(int16_t value) { return value == kOn ? kOff : kOn; }

} // namespace

SwitchGroup::SwitchGroup(HWND dialog, int id, BYTE channel, LPCSTR onBitmap, LPCSTR offBitmap, BYTE initialState)
    : LineGroup(channel, initialState)
    , m_button(AddControl(std::make_unique<StateButton>(dialog, id, onBitmap, offBitmap)))
{
}

BOOL SwitchGroup::OnCommand(int id, HWND, WORD code)
{
    if (!OwnsControl(id))
        return 0;
    if (code == CN_RELEASED) {
        m_button.Set(Opposite(m_button.Get()));
        m_line->left = m_line->right = m_button.Get();
        m_line->Apply();
    }
    return 1;
}

void SwitchGroup::Refresh()
{
    // The line is read again before its left side sets the button; the right side is not
    // consulted.
    m_line->Refresh();
    m_button.Set(m_line->left);
}

void SwitchGroup::SetDefault()
{
    m_button.Set(defaultValue);
    m_line->left = m_button.Get();
    m_line->Apply();
}

MuteGroup::MuteGroup(HWND dialog, int id, MuteLine& line, LPCSTR onBitmap, LPCSTR offBitmap, BYTE initialState)
    : ControlGroup(initialState)
    , m_button(AddControl(std::make_unique<StateButton>(dialog, id, onBitmap, offBitmap)))
    , m_line(line)
{
}

BOOL MuteGroup::OnCommand(int id, HWND, WORD code)
{
    if (!OwnsControl(id))
        return 0;
    if (code == CN_RELEASED || code == CN_CLICKED) {
        m_button.Set(Opposite(m_button.Get()));
        if (m_button.Get() == kOn)
            m_line.Mute();
        else
            m_line.Unmute();
    }
    return 1;
}

void MuteGroup::Refresh() { m_button.Set(m_line.muted); }

void MuteGroup::SetDefault()
{
    m_button.Set(defaultValue);
    m_line.left = m_button.Get();
    m_line.Apply();
}

CallbackSwitchGroup::CallbackSwitchGroup(
    HWND dialog, int id, SwitchFunction function, LPCSTR onBitmap, LPCSTR offBitmap, BYTE initialState)
    : ControlGroup(initialState)
    , m_button(AddControl(std::make_unique<StateButton>(dialog, id, onBitmap, offBitmap)))
    , m_function(function)
{
}

BOOL CallbackSwitchGroup::OnCommand(int id, HWND, WORD code)
{
    if (!OwnsControl(id))
        return 0;
    if (code == CN_RELEASED) {
        m_button.Set(Opposite(m_button.Get()));
        Call();
    }
    return 1;
}

void CallbackSwitchGroup::Call()
{
    // The function may be empty: the button still changes, but nothing is told of it.
    if (m_function)
        m_function(m_button.Get());
}

void CallbackSwitchGroup::Refresh()
{
    // There is no line to read back here, so the button's own state is sent to the function again.
    m_button.Set(m_button.Get());
    Call();
}

void CallbackSwitchGroup::SetDefault()
{
    m_button.Set(defaultValue);
    Call();
}

ButtonGroup::ButtonGroup(HWND dialog, int id, ButtonFunction function, LPCSTR bitmap)
    : m_function(function)
{
    AddControl(std::make_unique<BitmapButtonControl>(dialog, id, bitmap));
}

BOOL ButtonGroup::OnCommand(int id, HWND, WORD code)
{
    if (!OwnsControl(id))
        return 0;
    if (code == CN_RELEASED && m_function)
        m_function();
    return 1;
}

// count only caps how many switches AddSwitch accepts later; defaultIndex is a position in the
// order of adding, not a control id.
RadioGroup::RadioGroup(int count, int defaultIndex)
    : ControlGroup(static_cast<int16_t>(defaultIndex))
    , m_capacity(static_cast<size_t>(count))
{
}

int RadioGroup::AddSwitch(HWND dialog, int id, LPCSTR onBitmap, LPCSTR offBitmap)
{
    // A full group drops the request and returns the unchanged count: with a capacity of 2, a
    // third call returns 2 again.
    if (ControlCount() < m_capacity)
        AddControl(std::make_unique<StateButton>(dialog, id, onBitmap, offBitmap));
    return static_cast<int>(ControlCount());
}

void RadioGroup::Select(int id)
{
    // Every switch is written, so the old choice goes off as the new one comes on; an id that
    // matches none turns them all off.
    for (size_t i = 0; i < ControlCount(); ++i)
        Control(i).Set(Control(i).id == static_cast<WORD>(id) ? kOn : kOff);
}

BOOL RadioGroup::OnCommand(int id, HWND, WORD)
{
    if (!OwnsControl(id))
        return 0;
    Select(id);
    return 1;
}

void RadioGroup::SetDefault()
{
    for (size_t i = 0; i < ControlCount(); ++i)
        Control(i).Set(static_cast<int>(i) == defaultValue ? kOn : kOff);
}

int LineSelectGroup::AddSwitch(HWND dialog, int id, LPCSTR onBitmap, LPCSTR offBitmap)
{
    const size_t before = ControlCount();
    const int count = RadioGroup::AddSwitch(dialog, id, onBitmap, offBitmap);
    // m_lines runs parallel to the controls, with an empty slot for a switch that has no line. A
    // refused switch must not add a slot, or the indexes would drift apart.
    if (ControlCount() > before)
        m_lines.emplace_back();
    return count;
}

int LineSelectGroup::AddLineSwitch(HWND dialog, int id, LPCSTR onBitmap, LPCSTR offBitmap, BYTE channel)
{
    const size_t before = ControlCount();
    const int count = AddSwitch(dialog, id, onBitmap, offBitmap);
    // Only after a real addition is the last slot the new switch's; otherwise this would replace
    // the line of an earlier switch.
    if (ControlCount() > before)
        m_lines.back() = std::make_unique<MixerLine>(channel);
    return count;
}

void LineSelectGroup::WriteSelectedLines()
{
    for (size_t i = 0; i < ControlCount(); ++i) {
        if (Control(i).Get() != kOn || !m_lines[i])
            continue;
        m_lines[i]->left = kOn;
        m_lines[i]->Apply();
    }
}

BOOL LineSelectGroup::OnCommand(int id, HWND control, WORD code)
{
    if (!RadioGroup::OnCommand(id, control, code))
        return 0;
    WriteSelectedLines();
    return 1;
}

void LineSelectGroup::Refresh()
{
    for (size_t i = 0; i < ControlCount(); ++i) {
        if (!m_lines[i])
            continue;
        m_lines[i]->Refresh();
        // The first line found on wins; if none is, the current selection stays.
        if (m_lines[i]->left != 0) {
            Select(Control(i).id);
            return;
        }
    }
}

void LineSelectGroup::SetDefault()
{
    RadioGroup::SetDefault();
    WriteSelectedLines();
}

} // namespace cardmixer
