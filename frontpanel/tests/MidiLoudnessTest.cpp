// How loud a song from the MIDI unit is where the user hears it: BRISANTA plays it through the
// sequencer started hidden as its engine, the MIDI Mapper and the synthesizer, under the card's
// synthesizer line and master as the mixer unit's Default sets them. Nothing on the way may scale
// it beyond those two lines.

#include "BrisantaIds.h"
#include "FrontPanelTestSupport.h"

#include "platform/Dialogs.h"
#include "platform/Windows.h"
#include "platform/testing/SynthLevels.h"
#include "platform/testing/TestDesktop.h"
#include "platform/testing/VirtualCard.h"

#include <gtest/gtest.h>

using namespace frontpanel::testing;
using namespace platform::testing;

namespace {

constexpr int kMixerDefault = 535;
constexpr int kMonitor = 516; // a control of the mixer unit's panel only

struct SongCase {
    const char* name;
    std::vector<TimedMessage> (*song)();
};

class MidiLoudnessTest : public ::testing::TestWithParam<SongCase> {
protected:
    ~MidiLoudnessTest() override
    {
        if (HWND frame = FindFrame()) {
            PostMessage(frame, WM_CLOSE, 0, 0);
            m_desktop.RunUntil([] { return !FindFrame(); }, m_desktop.ElapsedMs() + 5000);
        }
    }
    HWND PanelWithControl(int id) const
    {
        for (HWND w = GetWindow(m_frame, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
            if (GetDlgItem(w, id))
                return w;
        return HWND();
    }
    // A click through the display on a button of a unit's panel, a second after anything before.
    void Click(int id)
    {
        m_desktop.Advance(1000);
        m_desktop.ClickMiddleOf(GetDlgItem(PanelWithControl(id), id));
        m_desktop.Advance(50);
        m_desktop.RunUntilIdle();
    }

    TestDesktop m_desktop;
    HWND m_frame;
};

TEST_P(MidiLoudnessTest, AtTheMixersDefaultTheMidiUnitIsHeardAsTheSynthesizerRendersTheSongUnderTheCardsLines)
{
    UseCardProfile(CardProfileNamed("MSWSS"));
    HeardSong song(GetParam().song());
    if (!song.Rendered())
        GTEST_SKIP() << song.Error();
    WriteTestFile(m_desktop.DriveC() / "SONG.MID", song.MidiFile());
    WriteTestFile(m_desktop.DriveC() / "SONGS.ZML", "C:\\SONG.MID\r\n\r\n");
    ASSERT_GE(WinExec("BRISANTA /c:mid /s /l:C:\\SONGS.ZML", SW_SHOWNORMAL), 32u);
    m_desktop.RunUntilIdle();
    m_frame = FindFrame();
    ASSERT_TRUE(m_frame);
    m_desktop.Advance(3000); // past the splash
    Click(IDC_MAIN_MIXER);
    ASSERT_TRUE(PanelWithControl(kMonitor)) << "the mixer unit opens";
    Click(kMixerDefault);
    ASSERT_EQ(CardRegister("mixer.4.0"), 80u * 655) << "the synthesizer line at Default";

    const SoundLevel heard = song.Heard(m_desktop, [this] { Click(IDC_PLAY); });
    const double rendered = song.Rendered()->rms;
    EXPECT_NEAR(heard.rms / (rendered * kMixerDefaultScale), 1.0, 0.05)
        << "heard RMS " << heard.rms << ", rendered " << rendered << " at full";
    EXPECT_LT(heard.peak, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Songs, MidiLoudnessTest,
    ::testing::Values(SongCase { "Typical", &TypicalGmSong }, SongCase { "Dense", &DenseGmSong }),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
