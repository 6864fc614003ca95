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
    m_desktop.RunUntilIdle();
    m_frame = FindFrame();
    if (HINSTANCE host = GetModuleHandle("FPHOST")) {
        if (auto rig = reinterpret_cast<HostRigProc>(GetProcAddress(host, "FRONTPANELRIG")))
            m_rig = rig();
    }
    return m_frame;
}

void HostTest::Close()
{
    PostMessage(m_frame, WM_CLOSE, 0, 0);
    RunUntil([this] { return !IsWindow(m_frame); });
}

HWND HostTest::UnitPanel(int number) const
{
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
    PostMessage(panel, WM_COMMAND, static_cast<WPARAM>(id), MAKELPARAM(GetDlgItem(panel, id).value, code));
    m_desktop.RunUntilIdle();
}

std::string HostTest::MakeWave(const std::string& name, int seconds, int amplitude)
{
    fonotek::WaveClip clip;
    clip.format.wf.wFormatTag = WAVE_FORMAT_PCM;
    clip.format.wf.nChannels = 2;
    clip.format.wf.nSamplesPerSec = 8000;
    clip.format.wBitsPerSample = 16;
    clip.format.wf.nBlockAlign = 4;
    clip.format.wf.nAvgBytesPerSec = 32000;
    const int frames = 8000 * seconds;
    for (int i = 0; i < frames; ++i) {
        const auto sample = static_cast<int16_t>(amplitude * std::sin(i * 2 * 3.14159265 * 440 / 8000));
        for (int channel = 0; channel < 2; ++channel) {
            const auto value = static_cast<int16_t>(channel == 0 ? sample : sample / 2);
            clip.data.push_back(static_cast<uint8_t>(value));
            clip.data.push_back(static_cast<uint8_t>(static_cast<uint16_t>(value) >> 8));
        }
    }
    const std::vector<uint8_t> bytes = fonotek::WaveFileBytes(clip);
    std::ofstream out(m_desktop.DriveC() / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return "C:\\" + name;
}

void HostTest::WriteSetting(const char* section, const char* key, const char* value, const char* file)
{
    WritePrivateProfileString(section, key, value, file);
}

std::string HostTest::ReadSetting(const char* section, const char* key, const char* file) const
{
    char text[64] = "";
    GetPrivateProfileString(section, key, "", text, sizeof text, file);
    return text;
}

bool HostTest::RunUntil(const std::function<bool()>& condition, uint64_t forMs)
{
    return m_desktop.RunUntil(condition, m_desktop.ElapsedMs() + forMs);
}

} // namespace frontpanel::testing
