// TROMVEL started on a fresh machine under every profile the virtual card poses as: what its card
// guess finds, and that the panel's level slider and Mute are bound to what the card plays. A card
// the guess cannot tell is named by hand in [Mixer] "The Card", as the README says.

#include "TromvelFixture.h"
#include "cardmixer/LevelGroups.h"
#include "platform/Input.h"
#include "platform/Multimedia.h"
#include "platform/testing/SoundCapture.h"

#include <vector>

using namespace tromvel::testing;

namespace {

// What the panel's level slider scales: all the card plays, its wave line, or the wave output's own volume.
enum class Scales { Output, Wave, WaveDevice };

struct ProfileRow {
    const char* profile;
    const char* guess; // [Mixer] "Guess" after a start on a fresh machine
    const char* byHand; // the card to name in [Mixer] "The Card"; null when the guess finds it
    int slider; // the panel's level slider; 0 when the program shows no panel
    Scales scales;
};

constexpr int kMaster = 500;
constexpr int kPan = 501;
constexpr int kWave = 502;
constexpr int kMute = 570;

const ProfileRow kRows[] = {
    { "NODEVICES", "NOMIXER", nullptr, 0, Scales::Output },
    { "VOLUMEONLY", "NOMIXER", nullptr, 0, Scales::Output },
    { "SB16", "SB16", nullptr, kMaster, Scales::Output },
    { "CML3", "CML3", nullptr, kMaster, Scales::Output },
    { "ITEMS", "NOMIXER", "BEET", kMaster, Scales::Output },
    { "SC-6000", "SC-6000", nullptr, kMaster, Scales::Output },
    { "AZTECH-AUDIO16", "AZTECH-AUDIO16", nullptr, kMaster, Scales::Output },
    { "MWAVE", "MWAVE", nullptr, kMaster, Scales::Output },
    { "MOZART", "NOMIXER", "MOZART", kMaster, Scales::Output },
    { "CSDEMO", "NOMIXER", "CSDEMO", kMaster, Scales::Wave },
    { "MSWSS", "MSWSS", nullptr, kMaster, Scales::Output },
    { "MC-ISP-16", "MC-ISP-16", nullptr, kMaster, Scales::Output },
    { "AUDIO-DRIVE", "AUDIO-DRIVE", nullptr, kMaster, Scales::Output },
    { "COMPAQ", "MSWSS", "COMPAQ", kMaster, Scales::Output },
    { "TEMPO", "TEMPO", nullptr, kMaster, Scales::Output },
    { "ROADRUNNER", "ROADRUNNER", nullptr, kMaster, Scales::Output },
    { "KARAOKE", "MSWSS", nullptr, kMaster, Scales::Output },
    { "MIXER", "MSWSS", nullptr, kMaster, Scales::Output },
    { "MV2", "MV2", nullptr, kMaster, Scales::Output },
    { "Z1", "Z1", nullptr, kMaster, Scales::Output },
    { "AWAVE16", "AWAVE16", nullptr, kMaster, Scales::Output },
    { "AWAVE2", "AWAVE2", nullptr, kMaster, Scales::Output },
    { "ARIA", "ARIA", nullptr, kMaster, Scales::Output },
    { "ROCKWELL", "ROCKWELL", nullptr, kWave, Scales::WaveDevice },
};

using Sides = std::pair<float, float>;

class TromvelCardProfilesTest : public TromvelFixture {
protected:
    TromvelCardProfilesTest() { m_desktop.Sound().SetWaveDevices({ platform::testing::SoundCapture::DefaultWaveOut() }); }

    static Sides Heard(Scales scales)
    {
        if (scales == Scales::Wave)
            return platform::testing::CardWaveGain();
        if (scales == Scales::Output)
            return platform::testing::CardSynthGain();
        DWORD volume = 0;
        EXPECT_EQ(waveOutGetVolume(0, &volume), MMSYSERR_NOERROR);
        return { LOWORD(volume) / 65535.0f, HIWORD(volume) / 65535.0f };
    }
    // The left and right levels the panel shows on its level slider, with its pan where it has one.
    static std::pair<int, int> Shown(HWND panel, int slider)
    {
        const auto level = static_cast<int16_t>(99 - SliderPosition(panel, slider));
        if (!GetDlgItem(panel, kPan))
            return { level, level };
        const cardmixer::StereoLevels sides
            = cardmixer::LevelsFromVolumePan(level, static_cast<int16_t>(99 - SliderPosition(panel, kPan)));
        return { sides.left, sides.right };
    }
    // Drags the slider's thumb to a share of its track, 0 the bottom and 1 the top; the ends are overshot.
    void DragTo(HWND panel, int id, double share)
    {
        HWND slider = GetDlgItem(panel, id);
        HWND thumb = ThumbOf(panel, slider);
        ASSERT_TRUE(thumb) << id;
        RECT track;
        RECT knob;
        GetWindowRect(slider, &track);
        GetWindowRect(thumb, &knob);
        const int from = (knob.top + knob.bottom) / 2;
        const int height = track.bottom - track.top;
        const int y = share <= 0 ? track.bottom + height : share >= 1 ? track.top - height
                                                                       : track.bottom - static_cast<int>(share * height);
        DragThumb(panel, id, 0, y - from);
    }

    // The slider is heard as it shows: silent at the bottom and, between, the shown share of the top's level.
    void ExpectHeardAsShown(HWND panel, const ProfileRow& row)
    {
        DragTo(panel, row.slider, 1);
        EXPECT_EQ(SliderPosition(panel, row.slider), 0) << "at the top";
        const Sides top = Heard(row.scales);
        EXPECT_GT(top.first, 0.4f);
        EXPECT_GT(top.second, 0.4f);
        DragTo(panel, row.slider, 0);
        EXPECT_EQ(Shown(panel, row.slider), std::make_pair(0, 0));
        EXPECT_EQ(Heard(row.scales), Sides(0.0f, 0.0f));
        DragTo(panel, row.slider, 0.5);
        const auto [left, right] = Shown(panel, row.slider);
        EXPECT_GT(left, 10);
        EXPECT_LT(left, 90);
        const Sides middle = Heard(row.scales);
        EXPECT_NEAR(middle.first, top.first * static_cast<float>(left) / 99, 0.02) << "shown " << left;
        EXPECT_NEAR(middle.second, top.second * static_cast<float>(right) / 99, 0.02) << "shown " << right;

        HWND mute = GetDlgItem(panel, kMute);
        if (!mute)
            return;
        ClickOn(mute);
        EXPECT_EQ(Heard(row.scales), Sides(0.0f, 0.0f)) << "muted";
        ClickOn(mute);
        EXPECT_NEAR(Heard(row.scales).first, middle.first, 0.02) << "unmuted";
    }

    // What the next start of the desktop finds: fresh devices and the card read back from its file.
    void NextRun()
    {
        m_desktop.Sound().SetWaveDevices({ platform::testing::SoundCapture::DefaultWaveOut() });
        platform::testing::RestartCard();
    }
    // Starts the program on the row's card, named by hand where the guess cannot find it.
    HWND StartOn(const ProfileRow& row)
    {
        Pose(row.profile, row.byHand ? row.byHand : "");
        return Start();
    }

    void ExpectStartAsTheReadmeSays(const ProfileRow& row)
    {
        Pose(row.profile, "");
        size_t boxes = m_desktop.MessageBoxes().size();
        HWND frame = Start();
        EXPECT_EQ(Stored("Mixer", "Guess"), row.guess);
        if (!row.slider) {
            EXPECT_FALSE(frame);
            ASSERT_EQ(m_desktop.MessageBoxes().size(), boxes + 1);
            EXPECT_EQ(m_desktop.MessageBoxes().back().text, "This card has no mixer functionality");
            return;
        }
        if (row.byHand) {
            if (frame)
                Close(frame);
            Pose(row.profile, row.byHand);
            boxes = m_desktop.MessageBoxes().size();
            frame = Start();
        }
        ASSERT_TRUE(frame);
        EXPECT_EQ(m_desktop.MessageBoxes().size(), boxes);
        ExpectHeardAsShown(PanelOf(frame), row);
        Close(frame);
    }
};

TEST_F(TromvelCardProfilesTest, EveryProfileIsFoundOrNamedByHandAndItsPanelIsHeardAsItShows)
{
    std::vector<std::string> profiles;
    for (const ProfileRow& row : kRows)
        profiles.push_back(row.profile);
    EXPECT_EQ(profiles, platform::testing::CardProfileNames()) << "a row for every profile";
    for (const ProfileRow& row : kRows) {
        SCOPED_TRACE(row.profile);
        ExpectStartAsTheReadmeSays(row);
    }
}

// The level a person sets is what the card has on the next run, on every profile: the program
// started then shows and plays what it showed and played when started again in the same run.
TEST_F(TromvelCardProfilesTest, TheLevelSetIsKeptToTheNextRun)
{
    for (const ProfileRow& row : kRows) {
        if (!row.slider)
            continue;
        SCOPED_TRACE(row.profile);
        HWND frame = StartOn(row);
        ASSERT_TRUE(frame);
        DragTo(PanelOf(frame), row.slider, 0.3);
        Close(frame);
        frame = Start();
        ASSERT_TRUE(frame);
        const auto shown = Shown(PanelOf(frame), row.slider);
        const Sides heard = Heard(row.scales);
        EXPECT_LT(shown.first, 50);
        Close(frame);

        NextRun();
        frame = Start();
        ASSERT_TRUE(frame);
        EXPECT_EQ(Shown(PanelOf(frame), row.slider), shown);
        EXPECT_EQ(Heard(row.scales), heard);
        Close(frame);
    }
}

// On the cards whose master scales their output lines, a mute clicked off brings every line back as
// it was, also at levels between the steps of the panel's scale and with sides apart.
TEST_F(TromvelCardProfilesTest, UnmuteBringsTheOutputLinesBackExactlyAsTheyWere)
{
    struct Case {
        const char* profile;
        std::vector<std::pair<const char*, DWORD>> lines;
    };
    const Case cases[] = {
        { "AWAVE2",
            { { "awp.line.0", MAKELONG(200, 180) }, { "awp.line.1", MAKELONG(90, 90) },
                { "awp.line.2", MAKELONG(150, 121) }, { "awp.line.3", MAKELONG(0, 0) } } },
        { "AWAVE16",
            { { "awp.line.1", MAKELONG(200, 180) }, { "awp.line.3", MAKELONG(150, 121) },
                { "awp.line.4", MAKELONG(7, 0) } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.profile);
        Pose(c.profile, "");
        for (const auto& [path, value] : c.lines)
            platform::testing::PresetCardRegister(path, value);
        HWND frame = Start();
        ASSERT_TRUE(frame);
        HWND mute = GetDlgItem(PanelOf(frame), kMute);
        ClickOn(mute);
        EXPECT_EQ(Heard(Scales::Output), Sides(0.0f, 0.0f)) << "muted";
        ClickOn(mute);
        for (const auto& [path, value] : c.lines)
            EXPECT_EQ(platform::testing::CardRegister(path), value) << path;
        Close(frame);
    }
}


} // namespace
