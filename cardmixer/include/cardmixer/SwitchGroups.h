#pragma once
// The groups of on/off buttons: a line switched between 0 and 99, the mute of a shared MuteLine, a
// switch that calls a function, a plain button, and radio rows, one of which may select a line.

#include "cardmixer/ControlGroup.h"

namespace cardmixer {

class SwitchGroup final : public LineGroup {
public:
    SwitchGroup(HWND dialog, int id, BYTE channel, LPCSTR onBitmap, LPCSTR offBitmap, BYTE initialState);
    BOOL OnCommand(int id, HWND control, WORD code) override;
    void Refresh() override;
    void SetDefault() override;

private:
    StateButton& m_button;
};

// Mutes and unmutes a MuteLine that a level group owns.
class MuteGroup final : public ControlGroup {
public:
    MuteGroup(HWND dialog, int id, MuteLine& line, LPCSTR onBitmap, LPCSTR offBitmap, BYTE initialState);
    BOOL OnCommand(int id, HWND control, WORD code) override;
    void Refresh() override;
    void SetDefault() override;
    [[nodiscard]] const MuteLine& Line() const { return m_line; }

private:
    StateButton& m_button;
    MuteLine& m_line;
};

using SwitchFunction = void (*)(int16_t value);
using ButtonFunction = void (*)();

class CallbackSwitchGroup final : public ControlGroup {
public:
    CallbackSwitchGroup(HWND dialog, int id, SwitchFunction function, LPCSTR onBitmap, LPCSTR offBitmap, BYTE initialState);
    BOOL OnCommand(int id, HWND control, WORD code) override;
    void Refresh() override;
    void SetDefault() override;

private:
    void Call();

    StateButton& m_button;
    SwitchFunction m_function;
};

class ButtonGroup final : public ControlGroup {
public:
    ButtonGroup(HWND dialog, int id, ButtonFunction function, LPCSTR bitmap = nullptr);
    BOOL OnCommand(int id, HWND control, WORD code) override;
    void Refresh() override { }
    void SetDefault() override { }

private:
    ButtonFunction m_function;
};

// Up to `count` switches of which exactly one is on.
class RadioGroup : public ControlGroup {
public:
    RadioGroup(int count, int defaultIndex);
    BOOL OnCommand(int id, HWND control, WORD code) override;
    void Refresh() override { }
    void SetDefault() override;
    int AddSwitch(HWND dialog, int id, LPCSTR onBitmap, LPCSTR offBitmap) override;

protected:
    // Every switch on whose id is `id`, every other off.
    void Select(int id);
    [[nodiscard]] size_t Capacity() const { return m_capacity; }

private:
    size_t m_capacity;
};

// A radio row whose switches select lines: the selected line is written full.
class LineSelectGroup final : public RadioGroup {
public:
    using RadioGroup::RadioGroup;
    BOOL OnCommand(int id, HWND control, WORD code) override;
    void Refresh() override;
    void SetDefault() override;
    int AddSwitch(HWND dialog, int id, LPCSTR onBitmap, LPCSTR offBitmap) override;
    int AddLineSwitch(HWND dialog, int id, LPCSTR onBitmap, LPCSTR offBitmap, BYTE channel) override;
    // The line of a switch, null for a switch without one.
    [[nodiscard]] MixerLine* LineOf(size_t index) const { return m_lines[index].get(); }

private:
    void WriteSelectedLines();

    std::vector<std::unique_ptr<MixerLine>> m_lines;
};

} // namespace cardmixer
