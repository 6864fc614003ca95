#pragma once
// A test that runs FPHOST, the front panel with stand-in units, on a test desktop and drives it
// from outside: its frame, its units' panels by their place, its objects through the rig, and
// wave files for its wave engine.

#include "HostRig.h"

#include "platform/Messages.h"
#include "platform/testing/TestDesktop.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace frontpanel::testing {

class HostTest : public ::testing::Test {
protected:
    // Starts FPHOST and lets it settle; the rig is then reachable.
    HWND Start(const std::string& commandLine = {});
    void Close();
    // The unit's panel, or 0 when it is closed.
    HWND UnitPanel(int number) const;
    RECT UnitRect(int number) const;
    RECT FrameRect() const;
    // Units open, top to bottom.
    std::vector<int> OpenUnitsTopDown() const;
    void Command(UINT id);
    void PressButton(HWND panel, int id, WORD code);
    // A click through the display on a button of the unit's panel, a second after anything before.
    void ClickButton(int unit, int id);
    // Writes a wave file of `seconds` of a stereo tone to C:\ and answers its DOS path.
    std::string MakeWave(const std::string& name, double seconds, int amplitude = 20000);
    // Writes a MIDI file to C:\ of `bars` bars of 4/4 at 120 beats per minute, one quarter note
    // `key` on channel `channel` at the start of each bar, and answers its DOS path.
    std::string MakeSong(const std::string& name, int key, int bars, int channel = 0);
    // Writes a play-list file of the paths to C:\ and answers its DOS path.
    std::string MakeList(const std::string& name, const std::vector<std::string>& paths);
    void WriteSetting(const char* section, const char* key, const char* value, const char* file);
    std::string ReadSetting(const char* section, const char* key, const char* file) const;
    bool RunUntil(const std::function<bool()>& condition, uint64_t forMs = 5000);

    platform::testing::TestDesktop m_desktop;
    HWND m_frame;
    HostRig* m_rig = nullptr;
};

} // namespace frontpanel::testing
