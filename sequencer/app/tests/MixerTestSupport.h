#pragma once
// Fixture of the mixer's tests: the program's objects with a mixer window inside the main window,
// and tracks with notes at chosen clocks.

#include "AppTest.h"

#include "sequencer/app/mixer/MixerWindow.h"

#include <vector>

class MixerTest : public AppTest {
protected:
    void SetUp() override;

    // A track in the slot on the channel with a note at each clock.
    void AddTrack(int16_t index, uint8_t channel, const std::vector<uint32_t>& clocks);
    // The transport at the clock, and its notice to the mixer.
    void Tick(uint32_t clock, WPARAM code = 0);
    int16_t Level(int strip) const;
    void Command(int strip, int kind, WORD code);
    [[nodiscard]] HWND Control(int strip, int kind) const { return m_mixer->Strip(strip).controls[kind]; }
    // The main window hands song notices on to the mixer; the fixture's main window only records them.
    void ForwardNotices();

    MixerWindow* m_mixer = nullptr;
};
