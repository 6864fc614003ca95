/*
 * Launches FPHOST as a task on the fixture's test desktop, then works it both ways: by posted
 * messages and clicks from outside, and by the rig pointer the host exports. Start must come
 * first, because it fills m_frame and m_rig, on which the panel, rectangle and command helpers
 * depend. Actions run the desktop until idle before they return, so a test can check results
 * straight away. The Make helpers write generated media into the directory behind drive C and
 * answer the DOS path to hand to the host.
 */
#include "HostFixture.h"

#include "FrontPanelTestSupport.h"
#include "WaveFile.h"

#include "RackApp.h"

#include "platform/Profile.h"
#include "platform/Tasks.h"
#include "platform/Windows.h"

#include <algorithm>
#include <cmath>
#include <fstream>

namespace frontpanel::testing {

HWND HostTest::Start(const std::string& commandLine)
{
    const std::string line = commandLine.empty() ? "FPHOST" : "FPHOST " + commandLine;
    EXPECT_GE(WinExec(line.c_str(), SW_SHOWNORMAL), 32u);
    // The new task creates its frame only while the desktop runs, so looking for the window or the
    // rig has to wait until things are idle.
    m_desktop.RunUntilIdle();
    m_frame = FindFrame();
    if (HINSTANCE host = GetModuleHandle("FPHOST")) {
        // The rig comes from an exported function found by name; if the module or the export is
        // absent, m_rig stays null and UnitPanel answers a null handle for every unit.
        if (auto rig = reinterpret_cast<HostRigProc>(GetProcAddress(host, "FRONTPANELRIG")))
            m_rig = rig();
    }
    return m_frame;
}

void HostTest::Close()
{
    PostMessage(m_frame, WM_CLOSE, 0, 0);
    // Waits until the frame is really destroyed, for at most the default 5000 ms of desktop time.
    RunUntil([this] { return !IsWindow(m_frame); });
}

void HostTest::ClickButton(int unit, int id)
{
    m_desktop.Advance(1000); // apart from the click before, not a double click
    // The click lands on screen coordinates, so the unit has to be open and its button not
    // covered.
    m_desktop.ClickMiddleOf(GetDlgItem(UnitPanel(unit), id));
    m_desktop.Advance(50); // the button's release
    m_desktop.RunUntilIdle();
}

HWND HostTest::UnitPanel(int number) const
{
    // A unit can keep a handle after its window has gone, hence the IsWindow test beside the null
    // checks.
    RackUnit* unit = m_rig && m_rig->app ? m_rig->app->Unit(number) : nullptr;
    return unit && IsWindow(unit->Panel()) ? unit->Panel() : HWND();
}

RECT HostTest::UnitRect(int number) const
{
    RECT r {};
    HWND panel = UnitPanel(number);
    if (!panel)
        return r;
    GetWindowRect(panel, &r);
    // A RECT is two POINTs in a row, so left/top and right/bottom are converted separately. The
    // result is relative to the frame's client area, unlike FrameRect, which stays in screen
    // coordinates; a closed unit gives all zeros.
    ScreenToClient(m_frame, reinterpret_cast<POINT*>(&r.left));
    ScreenToClient(m_frame, reinterpret_cast<POINT*>(&r.right));
    return r;
}

RECT HostTest::FrameRect() const
{
    RECT r {};
    GetWindowRect(m_frame, &r);
    return r;
}

std::vector<int> HostTest::OpenUnitsTopDown() const
{
    std::vector<std::pair<int, int>> open;
    for (int n = 0; n < kUnitCount; ++n) {
        if (UnitPanel(n))
            open.emplace_back(UnitRect(n).top, n);
    }
    // Pairs compare by top first and unit number second, so equal tops still give a fixed order.
    std::sort(open.begin(), open.end());
    std::vector<int> units;
    for (const auto& [top, n] : open)
        units.push_back(n);
    return units;
}

void HostTest::Command(UINT id)
{
    PostMessage(m_frame, WM_COMMAND, id, 0);
    m_desktop.RunUntilIdle();
}

void HostTest::PressButton(HWND panel, int id, WORD code)
{
    // Packs the 16-bit form of WM_COMMAND: the identifier in wParam, the control's handle in the
    // low word of lParam and the notification code in the high word. The mouse is not involved.
    PostMessage(panel, WM_COMMAND, static_cast<WPARAM>(id), MAKELPARAM(GetDlgItem(panel, id).value, code));
    m_desktop.RunUntilIdle();
}

std::string HostTest::MakeWave(const std::string& name, double seconds, int amplitude)
{
    fonotek::WaveClip clip;
    clip.format.wf.wFormatTag = WAVE_FORMAT_PCM;
    clip.format.wf.nChannels = 2;
    clip.format.wf.nSamplesPerSec = 8000;
    clip.format.wBitsPerSample = 16;
    // Two channels of two bytes make a 4-byte frame, and 8000 frames a second make the 32000 bytes
    // a second below.
    clip.format.wf.nBlockAlign = 4;
    clip.format.wf.nAvgBytesPerSec = 32000;
    const auto frames = static_cast<int>(8000 * seconds);
    for (int i = 0; i < frames; ++i) {
        const auto sample = static_cast<int16_t>(amplitude * std::sin(i * 2 * 3.14159265 * 440 / 8000));
        for (int channel = 0; channel < 2; ++channel) {
            // The right channel carries half the left one's amplitude, so a test can tell them
            // apart: at 20000 the left peaks near 20000 and the right near 10000.
            const auto value = static_cast<int16_t>(channel == 0 ? sample : sample / 2);
            // PCM samples are stored low byte first; the unsigned cast keeps the sign out of the
            // shift.
            clip.data.push_back(static_cast<uint8_t>(value));
            clip.data.push_back(static_cast<uint8_t>(static_cast<uint16_t>(value) >> 8));
        }
    }
    const std::vector<uint8_t> bytes = fonotek::WaveFileBytes(clip);
    std::ofstream out(m_desktop.DriveC() / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return "C:\\" + name;
}

std::string HostTest::MakeSong(const std::string& name, int key, int bars, int channel)
{
    constexpr int kQuarter = 96;
    std::vector<uint8_t> track;
    const auto status = [channel](int kind) { return static_cast<uint8_t>(kind | (channel & 0x0F)); };
    for (int bar = 0; bar < bars; ++bar) {
        // Delta 0 (a bar's rest before all but the first), note on, a quarter, note off.
        if (bar == 0) {
            track.push_back(0);
        } else {
            const int rest = 3 * kQuarter; // 288 as a variable-length number
            // Seven bits go in each byte, with the top bit set on all but the last: 288 becomes
            // 0x82 0x20.
            track.push_back(static_cast<uint8_t>(0x80 | (rest >> 7)));
            track.push_back(static_cast<uint8_t>(rest & 0x7F));
        }
        track.insert(track.end(), { status(0x90), static_cast<uint8_t>(key), 100 });
        track.push_back(kQuarter);
        track.insert(track.end(), { status(0x80), static_cast<uint8_t>(key), 0 });
    }
    const int rest = 3 * kQuarter;
    // The last bar's rest is the delta before the end-of-track event, so the song lasts its full
    // number of bars instead of stopping at the last note off.
    track.insert(track.end(), { static_cast<uint8_t>(0x80 | (rest >> 7)), static_cast<uint8_t>(rest & 0x7F), 0xFF, 0x2F, 0 });
    // The header declares format 0, one track and 96 ticks a quarter. No tempo event is written,
    // so MIDI's default of 120 beats a minute holds.
    std::vector<uint8_t> bytes = { 'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, kQuarter, 'M', 'T', 'r', 'k' };
    const auto length = static_cast<uint32_t>(track.size());
    // Chunk lengths are big-endian, so the highest byte goes first; two bars give a 22-byte track,
    // stored as 0 0 0 22.
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(static_cast<uint8_t>(length >> shift));
    bytes.insert(bytes.end(), track.begin(), track.end());
    std::ofstream out(m_desktop.DriveC() / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return "C:\\" + name;
}

std::string HostTest::MakeList(const std::string& name, const std::vector<std::string>& paths)
{
    std::ofstream out(m_desktop.DriveC() / name, std::ios::binary);
    for (const std::string& path : paths)
        out << path << "\r\n";
    // An empty line closes the list; binary mode keeps each CR LF pair exactly as written.
    out << "\r\n";
    return "C:\\" + name;
}

void HostTest::WriteSetting(const char* section, const char* key, const char* value, const char* file)
{
    WritePrivateProfileString(section, key, value, file);
}

std::string HostTest::ReadSetting(const char* section, const char* key, const char* file) const
{
    // Holds 63 characters and the terminator; longer values are cut, and a missing key reads as an
    // empty string.
    char text[64] = "";
    GetPrivateProfileString(section, key, "", text, sizeof text, file);
    return text;
}

bool HostTest::RunUntil(const std::function<bool()>& condition, uint64_t forMs)
{
    // The desktop takes an absolute deadline, so the span is added to the current time: at 2000 ms
    // the default gives 7000.
    return m_desktop.RunUntil(condition, m_desktop.ElapsedMs() + forMs);
}

} // namespace frontpanel::testing
