// The front panel's mixer unit in BRISANTA over the virtual card: the levels it shows and sets,
// upright with full at the top, dragged through the mouse and heard; the CD's sound on its own line;
// the Default button, the notices of its own changes counted off, the record sources and the gain of
// the one the card records from, heard in a recording, the monitor level kept when the unit closes,
// and the volume calls without a mixer device.

#include "DialogTestSupport.h"
#include "FrontPanelTestSupport.h"
#include "MonitorLevel.h"

#include "controls/Fadro.h"
#include "platform/Display.h"
#include "platform/Input.h"
#include "platform/Multimedia.h"
#include "platform/Profile.h"
#include "platform/SystemMetrics.h"
#include "platform/Tasks.h"
#include "platform/Windows.h"
#include "platform/testing/SoundCapture.h"
#include "platform/testing/TestDesktop.h"
#include "platform/testing/VirtualCard.h"
#include "platform/testing/VirtualController.h"
#include "rack/RackUnit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

using namespace frontpanel::testing;
using namespace platform::testing;

namespace {

constexpr int kMixerUnit = 1;
constexpr int kDefault = 535;
constexpr int kRecordLeft = 508;
constexpr int kMaster = 500;
constexpr int kWave = 502;
constexpr int kCdLine = 510;
constexpr int kMonitor = 516;
constexpr int kFirstSource = 537;
constexpr int kSecondSource = 538;
constexpr DWORD kStep = 655;
constexpr int16_t kQuietSample = 1000;

// A scripted input that hears a steady, quiet level on both sides for a few seconds.
WaveInDeviceSpec SteadyInput()
{
    WaveInDeviceSpec spec;
    spec.name = "Scripted In";
    for (int byte = 0; byte < 4 * 88200; byte += 2) {
        spec.samples.push_back(static_cast<uint8_t>(kQuietSample & 0xFF));
        spec.samples.push_back(static_cast<uint8_t>(kQuietSample >> 8));
    }
    return spec;
}

class FrontMixerPanelTest : public ::testing::Test {
protected:
    ~FrontMixerPanelTest() override
    {
        if (HWND frame = FindFrame()) {
            PostMessage(frame, WM_CLOSE, 0, 0);
            m_desktop.RunUntil([] { return !FindFrame(); }, m_desktop.ElapsedMs() + 5000);
        }
    }
    // BRISANTA with its mixer unit open; the unit's panel.
    HWND OpenMixer()
    {
        EXPECT_GE(WinExec("BRISANTA", SW_SHOWNORMAL), 32u);
        m_desktop.RunUntilIdle();
        m_frame = FindFrame();
        if (!m_frame)
            return HWND();
        m_desktop.Advance(3000); // past the splash
        if (!MixerPanel()) {
            PostMessage(m_frame, UM_TOGGLEUNIT, kMixerUnit, 0);
            m_desktop.RunUntilIdle();
        }
        return MixerPanel();
    }
    HWND MixerPanel() { return PanelWithControl(kMonitor); }
    HWND PanelWithControl(int id)
    {
        for (HWND w = GetWindow(m_frame, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
            if (GetDlgItem(w, id))
                return w;
        return HWND();
    }
    void Press(HWND panel, int id)
    {
        SendMessage(panel, WM_COMMAND, static_cast<WPARAM>(id), MAKELPARAM(GetDlgItem(panel, id).value, CN_RELEASED));
        m_desktop.RunUntilIdle();
    }
    // The card's master at a level on both sides, as before the test.
    static void PresetMaster(DWORD level)
    {
        PresetCardRegister("mixer.5.0", level * kStep);
        PresetCardRegister("mixer.5.1", level * kStep);
    }
    static int Position(HWND panel, int id) { return static_cast<int16_t>(SendDlgItemMessage(panel, id, CM_GETPOS, 0, 0)); }
    // The thumb a slider of the panel moves: a sibling window the slider owns.
    static HWND ThumbOf(HWND panel, int id)
    {
        HWND slider = GetDlgItem(panel, id);
        for (HWND w = GetWindow(panel, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
            char name[16] = "";
            GetClassName(w, name, sizeof name);
            if (std::string(name) == kSlbThumbClass
                && HWND(static_cast<WORD>(SendMessage(w, CM_GETOWNER, 0, 0))) == slider)
                return w;
        }
        return HWND();
    }
    // Drags a slider's thumb up (negative) or down by `dy` pixels through the display's mouse input.
    void DragThumb(HWND panel, int id, int dy)
    {
        HWND thumb = ThumbOf(panel, id);
        ASSERT_TRUE(thumb) << id;
        m_desktop.DragMiddleOf(thumb, 0, dy);
        m_desktop.Advance(150);
        m_desktop.RunUntilIdle();
    }
    // Records `ms` of the input in 22,050 Hz 16-bit stereo, as the wave unit does; the loudest sample.
    int LoudestRecorded(uint64_t ms)
    {
        PCMWAVEFORMAT format {};
        format.wf = { WAVE_FORMAT_PCM, 2, 22050, 88200, 4 };
        format.wBitsPerSample = 16;
        HWAVEIN input;
        EXPECT_EQ(waveInOpen(&input, 0, &format.wf, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
        std::vector<int16_t> samples(ms * 22050 / 1000 * 2);
        WAVEHDR header {};
        header.lpData = reinterpret_cast<LPSTR>(samples.data());
        header.dwBufferLength = static_cast<DWORD>(samples.size() * sizeof(int16_t));
        EXPECT_EQ(waveInPrepareHeader(input, &header, sizeof header), MMSYSERR_NOERROR);
        EXPECT_EQ(waveInAddBuffer(input, &header, sizeof header), MMSYSERR_NOERROR);
        EXPECT_EQ(waveInStart(input), MMSYSERR_NOERROR);
        EXPECT_TRUE(m_desktop.RunUntil([&] { return (header.dwFlags & WHDR_DONE) != 0; }, m_desktop.ElapsedMs() + ms + 500));
        waveInUnprepareHeader(input, &header, sizeof header);
        waveInClose(input);
        int loudest = 0;
        for (int16_t sample : samples)
            loudest = std::max(loudest, std::abs(int { sample }));
        return loudest;
    }
    static size_t Reads(DWORD control)
    {
        return static_cast<size_t>(std::count_if(CardCalls().begin(), CardCalls().end(), [&](const CardCall& c) {
            return c.api == "mixerGetControlDetails" && c.message == static_cast<int64_t>(control);
        }));
    }

    TestDesktop m_desktop;
    HWND m_frame;
};

TEST_F(FrontMixerPanelTest, ShowsTheCardsLevelsAndDefaultSetsThemWithoutRefreshingOnItsOwnNotices)
{
    UseCardProfile(CardProfileNamed("MSWSS"));
    PresetMaster(40);
    HWND panel = OpenMixer();
    ASSERT_TRUE(panel);
    RECT r;
    GetClientRect(panel, &r);
    EXPECT_EQ(r.right, 550);
    EXPECT_EQ(r.bottom, 94);
    EXPECT_EQ(FrameIds(panel), (std::vector<int> { 840, 841, 842, 843 }));
    EXPECT_EQ(Position(panel, kMaster), 99 - 40);
    RECT slider;
    RECT thumb;
    GetWindowRect(GetDlgItem(panel, kWave), &slider);
    GetWindowRect(ThumbOf(panel, kWave), &thumb);
    EXPECT_GT(slider.bottom - slider.top, slider.right - slider.left) << "upright";
    EXPECT_EQ(thumb.top, slider.top + 1) << "Wave, full as the card comes, at the top";
    EXPECT_TRUE(platform::SaveScreenshot(ScreenshotPath("brisanta-mixer.png").c_str()));

    ClearCardCalls();
    Press(panel, kDefault);
    EXPECT_EQ(CardRegister("mixer.5.0"), 80 * kStep);
    EXPECT_EQ(CardRegister("mixer.3.1"), 80 * kStep);
    EXPECT_EQ(CardRegister("mixer.6.0"), 25 * kStep) << "the record gain of the source selected before";
    EXPECT_EQ(CodecRegister(platform::quanz::kCodecLoopback), 4 * (127 - (0x60 | ((80 * kStep) >> 11))) + 1);
    EXPECT_EQ(Reads(5), 0u) << "the notices of its own changes refreshed nothing";

    ExternalCardChange("mixer.5.0", 0xFFFF);
    m_desktop.RunUntilIdle();
    EXPECT_GT(Reads(5), 0u) << "another program's change refreshes the panel";
}

TEST_F(FrontMixerPanelTest, ActivatingTheFrameShowsLevelsThatChangedWithoutANotice)
{
    UseCardProfile(CardProfileNamed("MSWSS"));
    HWND panel = OpenMixer();
    ASSERT_TRUE(panel);
    const int before = Position(panel, kMaster);

    // Another window is active while the card changes behind the panel's back.
    WNDCLASS plain {};
    plain.lpfnWndProc = &DefWindowProc;
    plain.lpszClassName = "OtherProgram";
    RegisterClass(&plain);
    HWND other = CreateWindow("OtherProgram", "Other", WS_OVERLAPPEDWINDOW, 600, 400, 150, 100, HWND(), HMENU(),
        HINSTANCE(), nullptr);
    ShowWindow(other, SW_SHOWNORMAL);
    m_desktop.RunUntilIdle();
    ASSERT_NE(GetActiveWindow(), m_frame);
    PresetMaster(20);
    m_desktop.RunUntilIdle();
    ASSERT_EQ(Position(panel, kMaster), before);

    // The user clicks the rack's caption.
    RECT frame;
    GetWindowRect(m_frame, &frame);
    const POINT caption { frame.left + 60, frame.top + GetSystemMetrics(SM_CYCAPTION) / 2 + 1 };
    m_desktop.MouseButton(m_desktop.ElapsedMs(), VK_LBUTTON, true, caption);
    m_desktop.MouseButton(m_desktop.ElapsedMs() + 20, VK_LBUTTON, false, caption);
    m_desktop.Advance(50);
    m_desktop.RunUntilIdle();
    const int shown = Position(panel, kMaster);
    EXPECT_TRUE(shown == 20 || shown == 99 - 20) << shown;
    DestroyWindow(other);
}

// A fresh machine: the card as it comes, nothing written to it. The unit opens without a box and
// shows the levels as they are heard.
TEST_F(FrontMixerPanelTest, OnAFreshMachineTheUnitOpensWithoutABox)
{
    HWND panel = OpenMixer();
    ASSERT_TRUE(panel);
    EXPECT_TRUE(m_desktop.MessageBoxes().empty());
    for (int slider : { kMaster, kWave }) {
        const int shown = Position(panel, slider);
        EXPECT_TRUE(shown == 0 || shown == 99) << "full, as heard: " << shown;
    }
}

// The levels stand upright with full at the top: a thumb dragged up makes the card louder.
TEST_F(FrontMixerPanelTest, DraggingALevelThumbUpMakesTheCardLouder)
{
    UseCardProfile(CardProfileNamed("MSWSS"));
    PresetMaster(40);
    HWND panel = OpenMixer();
    ASSERT_TRUE(panel);
    const auto before = CardWaveGain();
    DragThumb(panel, kMaster, -20);
    const auto after = CardWaveGain();
    EXPECT_GT(after.first, before.first + 0.2f) << "louder on the left";
    EXPECT_EQ(after.second, before.second) << "Lock is off: the right side stays";
    EXPECT_GT(CardRegister("mixer.5.0"), 60 * kStep);
}

// The CD's sound comes in on the card's CD input: CD/Line sets it, Wave leaves it alone.
TEST_F(FrontMixerPanelTest, TheCdLineSlidersSetTheCdsSoundAndWaveLeavesIt)
{
    HWND panel = OpenMixer();
    ASSERT_TRUE(panel);
    EXPECT_EQ(CardCdGain(), std::make_pair(1.0f, 1.0f)) << "full as the card comes";
    DragThumb(panel, kWave, 20);
    ASSERT_LT(CardWaveGain().first, 1.0f);
    EXPECT_EQ(CardCdGain(), std::make_pair(1.0f, 1.0f)) << "Wave leaves the CD alone";
    DragThumb(panel, kCdLine, 100);
    DragThumb(panel, kCdLine + 1, 100);
    EXPECT_EQ(CardCdGain(), std::make_pair(0.0f, 0.0f)) << "CD/Line at the bottom silences the CD";
}

// A fresh card records from its first source, the line input, and Record Select shows it.
TEST_F(FrontMixerPanelTest, OnAFreshMachineRecordSelectShowsTheSourceTheCardRecordsFrom)
{
    HWND panel = OpenMixer();
    ASSERT_TRUE(panel);
    EXPECT_EQ(SendDlgItemMessage(panel, kSecondSource, CM_GETSTATE, 0, 0), 1) << "Line";
    EXPECT_EQ(SendDlgItemMessage(panel, kFirstSource, CM_GETSTATE, 0, 0), 0) << "Mic";
}

TEST_F(FrontMixerPanelTest, TheRecordSourcesChooseWhichGainTheSlidersShow)
{
    UseCardProfile(CardProfileNamed("MSWSS"));
    PresetCardRegister("mixer.6.0", 60 * kStep);
    PresetCardRegister("mixer.6.1", 60 * kStep);
    PresetCardRegister("mixer.7.0", 30 * kStep);
    HWND panel = OpenMixer();
    ASSERT_TRUE(panel);
    Press(panel, kSecondSource);
    const int stereoGain = Position(panel, kRecordLeft);
    Press(panel, kFirstSource);
    const int monoGain = Position(panel, kRecordLeft);
    EXPECT_NE(stereoGain, monoGain);
    EXPECT_TRUE(monoGain == 30 || monoGain == 99 - 30) << monoGain;
    EXPECT_TRUE(stereoGain == 60 || stereoGain == 99 - 60) << stereoGain;
}

// A new user's first try: Default lights Mic, one-channel on the card, and the record gain dragged up
// reaches Mic's gain and makes what is recorded louder.
TEST_F(FrontMixerPanelTest, DraggingTheRecordGainWithMicLitSetsMicsGainAndTheRecordingHearsIt)
{
    UseCardProfile(CardProfileNamed("MSWSS"));
    m_desktop.Sound().SetWaveInDevices({ SteadyInput() });
    HWND panel = OpenMixer();
    ASSERT_TRUE(panel);
    m_desktop.ClickMiddleOf(GetDlgItem(panel, kDefault));
    m_desktop.Advance(150);
    m_desktop.RunUntilIdle();
    ASSERT_EQ(SendDlgItemMessage(panel, kFirstSource, CM_GETSTATE, 0, 0), 1) << "Mic";
    const int before = LoudestRecorded(100);
    EXPECT_EQ(before, kQuietSample) << "Mic's gain as the card comes: what the input hears";

    DragThumb(panel, kRecordLeft, -40);
    EXPECT_GT(CardRegister("mixer.7.0"), 20 * kStep) << "Mic's gain on the card";
    EXPECT_EQ(Position(panel, kRecordLeft), Position(panel, kRecordLeft + 1)) << "Lock moved both thumbs";
    EXPECT_GT(LoudestRecorded(100), 2 * before) << "the recording hears the gain";
}

// The run before left Mic lit, at its own gain: the unit shows Mic's gain from the start, and the
// gain of the source another program chooses as soon as the card says so.
TEST_F(FrontMixerPanelTest, TheRecordGainShowsTheGainOfTheSourceTheCardRecordsFrom)
{
    UseCardProfile(CardProfileNamed("MSWSS"));
    PresetCardRegister("mixer.20.0", 0);
    PresetCardRegister("mixer.20.1", 1);
    PresetCardRegister("mixer.6.0", 60 * kStep);
    PresetCardRegister("mixer.6.1", 60 * kStep);
    PresetCardRegister("mixer.7.0", 30 * kStep);
    RestartCard();
    HWND panel = OpenMixer();
    ASSERT_TRUE(panel);
    ASSERT_EQ(SendDlgItemMessage(panel, kFirstSource, CM_GETSTATE, 0, 0), 1) << "Mic";
    for (int thumb : { kRecordLeft, kRecordLeft + 1 }) {
        const int shown = Position(panel, thumb);
        EXPECT_TRUE(shown == 30 || shown == 99 - 30) << "Mic's gain: " << shown;
    }

    PresetCardRegister("mixer.20.1", 0);
    ExternalCardChange("mixer.20.0", 1);
    m_desktop.RunUntilIdle();
    ASSERT_EQ(SendDlgItemMessage(panel, kSecondSource, CM_GETSTATE, 0, 0), 1) << "Line";
    const int shown = Position(panel, kRecordLeft);
    EXPECT_TRUE(shown == 60 || shown == 99 - 60) << "Line's gain: " << shown;
}

TEST_F(FrontMixerPanelTest, ClosingTheUnitKeepsTheMonitorLevel)
{
    UseCardProfile(CardProfileNamed("MSWSS"));
    WritePrivateProfileString("DURNOVA", "Monitor", "16384", "BRISANTA.INI");
    HWND panel = OpenMixer();
    ASSERT_TRUE(panel);
    EXPECT_EQ(CodecRegister(platform::quanz::kCodecLoopback), 4 * (127 - (0x60 | (32768 >> 11))) + 1);
    Press(panel, kDefault);
    PostMessage(m_frame, UM_TOGGLEUNIT, kMixerUnit, 0);
    m_desktop.RunUntilIdle();
    EXPECT_FALSE(PanelWithControl(kMonitor));
    char stored[16] = "";
    GetPrivateProfileString("DURNOVA", "Monitor", "", stored, sizeof stored, "BRISANTA.INI");
    EXPECT_STREQ(stored, std::to_string((80 * kStep) >> 1).c_str());
}

TEST_F(FrontMixerPanelTest, WithoutAMixerDeviceTheWaveAndSynthUseTheVolumeCalls)
{
    platform::card::CardProfile profile = CardProfileNamed("VOLUMEONLY");
    platform::card::LibrarySpec library;
    library.name = "MSMIXMGR.DLL";
    profile.libraries = { library };
    UseCardProfile(profile);
    UseSoundController(ControllerVariant::Absent);
    HWND panel = OpenMixer();
    ASSERT_TRUE(panel);
    auto boxes = m_desktop.MessageBoxes();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().text, "Mixer device configuration problem.\nThe mixer functions are disabled.");
    EXPECT_EQ(boxes.back().caption, "Mixer");
    Press(panel, kDefault);
    DWORD volume = 0;
    ASSERT_EQ(waveOutGetVolume(0, &volume), 0u);
    EXPECT_EQ(LOWORD(volume), 80 * kStep);
    ASSERT_EQ(midiOutGetVolume(0, &volume), 0u);
    EXPECT_EQ(LOWORD(volume), 80 * kStep);
    EXPECT_EQ(SendDlgItemMessage(panel, kWave, CM_GETPOS, 0, 0), SendDlgItemMessage(panel, kWave + 1, CM_GETPOS, 0, 0));
}

} // namespace
