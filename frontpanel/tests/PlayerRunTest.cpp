// The player units end to end on virtual time: a list of three items played through the engine
// program in list order, then in a shuffled order, the meter following the sound, and Stop
// ending it. The MIDI unit plays through the sequencer started hidden as its engine (heard on the
// capture MIDI device), the wave unit through the wave engine (heard on the wave output), where a
// recording joins the list.

#include "HostFixture.h"
#include "RecordingTestSupport.h"

#include "DialogTestSupport.h"
#include "DoorAnimator.h"
#include "LedMeter.h"
#include "PlayerPanel.h"

#include "platform/Display.h"
#include "platform/Windows.h"

#include <algorithm>
#include <filesystem>
#include <functional>

using namespace frontpanel::testing;

namespace {

class PlayerRunTest : public HostTest {
protected:
    // The items heard so far, each named by what tells it apart, in the order they began.
    using Heard = std::function<std::vector<int>()>;

    void StartWith(int unit)
    {
        WriteSetting("Host", "MIDI Player", "1", "FPHOST.INI");
        WriteSetting("Main Settings", "Component Order", unit == 3 ? "3,0,0,0" : "4,0,0,0", "BRISANTA.INI");
        ASSERT_TRUE(Start());
        m_desktop.Advance(2600); // the splash closes
        m_unit = unit;
        m_first = unit == 3 ? 901 : 931;
        ASSERT_TRUE(UnitPanel(unit));
    }
    PlayerPanel& Player() const { return unit() == 3 ? *m_rig->wave : *m_rig->midi; }
    int unit() const { return m_unit; }
    uint8_t State() const { return Player().TransportPart().State(); }
    void AddItem(const std::string& path)
    {
        m_paths.push_back(path);
        SendMessage(UnitPanel(m_unit), UM_HOST_ADDITEM, 0, reinterpret_cast<LPARAM>(m_paths.back().c_str()));
    }
    void Post(UINT msg, WPARAM wParam = 0)
    {
        PostMessage(UnitPanel(m_unit), msg, wParam, 0);
        m_desktop.RunUntilIdle();
    }
    bool MeterLit() const
    {
        const LedMeter* meter = Player().Engine().Meter();
        for (int bar = 0; bar < meter->BarCount(); ++bar) {
            if (meter->Bar(bar).Level() > 0)
                return true;
        }
        return false;
    }
    // Plays until `count` items were heard (or the list stops), checking the meter lights while
    // each sounds.
    std::vector<int> HearItems(const Heard& heard, size_t count)
    {
        bool lit = false;
        RunUntil(
            [&] {
                lit = lit || MeterLit();
                return heard().size() >= count || State() == RAKS_STOPPED;
            },
            30000);
        EXPECT_TRUE(lit) << "the meter follows the sound";
        return heard();
    }

    // The run the two units share: in list order, then shuffled, then stopped.
    void PlayListInOrderThenShuffled(const Heard& heard, const std::vector<int>& items, const char* screenshot)
    {
        Post(UM_HOST_FIRST);
        Command(m_first + 2);
        ASSERT_EQ(State(), RAKS_PLAYING);
        EXPECT_FALSE(IsWindowVisible(Player().Engine().SlaveWindow())) << "the engine program plays hidden";
        EXPECT_TRUE(RunUntil([this] { return MeterLit(); }, 1000)) << "the meter shows the first item's sound";
        EXPECT_TRUE(platform::SaveScreenshot(platform::testing::ScreenshotPath(screenshot).c_str()));
        EXPECT_EQ(HearItems(heard, items.size()), items) << "in list order";
        ASSERT_TRUE(RunUntil([this] { return State() == RAKS_STOPPED; }, 10000)) << "the list ends after its last";
        EXPECT_EQ(Player().List().Current(), 2);

        // A file list's Play puts it back in play-list order, so the shuffle is chosen while the
        // first item of the shuffled order plays.
        ClearHeard();
        Post(UM_HOST_SETMODE, kModeShuffle | kModePlayList);
        Post(UM_HOST_FIRST);
        Command(m_first + 2);
        ASSERT_EQ(State(), RAKS_PLAYING);
        Post(UM_HOST_SETMODE, kModeShuffle | kModePlayList);
        std::vector<int> shuffled = HearItems(heard, items.size());
        ASSERT_GE(shuffled.size(), items.size());
        shuffled.resize(items.size());
        std::vector<int> sorted = shuffled;
        std::sort(sorted.begin(), sorted.end());
        std::vector<int> expected = items;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(sorted, expected) << "every item once: a permutation";

        Command(m_first + 1);
        EXPECT_EQ(State(), RAKS_STOPPED);
        const size_t before = heard().size();
        m_desktop.Advance(5000);
        EXPECT_EQ(heard().size(), before) << "Stop stops the sound";
        EXPECT_FALSE(MeterLit()) << "the meter falls with the stop";
        Close();
    }
    virtual void ClearHeard() = 0;

    int m_unit = 0;
    UINT m_first = 0;
    std::deque<std::string> m_paths;
};

class MidiRunTest : public PlayerRunTest {
protected:
    // Each song's key, once per song: its notes repeat the key, one a bar.
    std::vector<int> HeardSongs()
    {
        std::vector<int> songs;
        int bars = 0;
        for (const auto& [ms, message] : m_desktop.Midi().ShortMessages()) {
            if (ms < m_since || (message & 0xF0) != 0x90 || (message >> 16 & 0xFF) == 0)
                continue;
            const auto key = static_cast<int>(message >> 8 & 0xFF);
            if (songs.empty() || songs.back() != key || bars == kBars) {
                songs.push_back(key);
                bars = 0;
            }
            ++bars;
        }
        return songs;
    }
    void ClearHeard() override { m_since = m_desktop.ElapsedMs(); }

    static constexpr int kBars = 2;
    uint64_t m_since = 0;
};

TEST_F(MidiRunTest, ThreeSongsPlayInListOrderThenShuffledAndStopEndsThem)
{
    StartWith(4);
    AddItem(MakeSong("ONE.MID", 60, kBars));
    AddItem(MakeSong("TWO.MID", 64, kBars, 1));
    AddItem(MakeSong("THREE.MID", 67, kBars, 2));
    PlayListInOrderThenShuffled([this] { return HeardSongs(); }, { 60, 64, 67 }, "brisanta-midi.png");
}

class WaveRunTest : public PlayerRunTest {
protected:
    // Each clip by the short last buffer the engine writes of it: the clips last 1.25, 1.5 and
    // 1.75 s and go out in buffers of a second (32000 bytes).
    std::vector<int> HeardClips()
    {
        std::vector<int> clips;
        const auto& writes = m_desktop.Sound().WaveWrites();
        for (size_t i = m_since; i < writes.size(); ++i) {
            if (writes[i].bytes < kSecondBytes)
                clips.push_back(static_cast<int>(writes[i].bytes));
        }
        return clips;
    }
    void ClearHeard() override { m_since = m_desktop.Sound().WaveWrites().size(); }

    static constexpr size_t kSecondBytes = 32000;
    size_t m_since = 0;
};

TEST_F(WaveRunTest, ThreeClipsPlayInListOrderThenShuffledAndStopEndsThem)
{
    StartWith(3);
    AddItem(MakeWave("ONE.WAV", 1.25));
    AddItem(MakeWave("TWO.WAV", 1.5));
    AddItem(MakeWave("THREE.WAV", 1.75));
    PlayListInOrderThenShuffled([this] { return HeardClips(); }, { 8000, 16000, 24000 }, "brisanta-wave.png");
}

} // namespace

namespace {

TEST_F(WaveRunTest, ADirectoryGivenAsTheListPlaysItsFilesAndNotItsFolders)
{
    std::filesystem::create_directories(m_desktop.DriveC() / "CLIPS" / "OLDER");
    MakeWave("CLIPS/TWO.WAV", 2.5);
    MakeWave("CLIPS/ONE.WAV", 1.25);
    MakeWave("CLIPS/OLDER/THREE.WAV", 1.75);
    WriteSetting("Main Settings", "Component Order", "3,0,0,0", "BRISANTA.INI");
    ASSERT_TRUE(Start("/c:dat /l:C:\\CLIPS\\"));
    m_unit = 3;
    ASSERT_TRUE(UnitPanel(3));
    std::vector<std::string> items;
    for (int i = 0; i < Player().List().Count(); ++i) {
        char text[kItemTextSize];
        Player().List().GetItemText(i, text, sizeof text);
        items.emplace_back(text);
    }
    EXPECT_EQ(items, (std::vector<std::string> { "C:\\CLIPS\\ONE.WAV", "C:\\CLIPS\\TWO.WAV" }));
    ASSERT_EQ(State(), RAKS_PLAYING) << "the command line plays the list";
    EXPECT_TRUE(RunUntil([this] { return MeterLit(); }, 1000));
    m_desktop.Advance(2600); // the splash closes while the second file plays
    EXPECT_TRUE(platform::SaveScreenshot(platform::testing::ScreenshotPath("brisanta-wave-directory.png").c_str()));
    EXPECT_EQ(HearItems([this] { return HeardClips(); }, 2), (std::vector<int> { 8000, 16000 }));
    ASSERT_TRUE(RunUntil([this] { return State() == RAKS_STOPPED; }, 10000));
    Close();
}

TEST_F(WaveRunTest, ARecordingJoinsTheListAndPlaysInItsTurn)
{
    m_desktop.Sound().SetWaveInDevices({ ScriptedInput(ScriptedSamples(kTakeBytesPerSecond)) });
    StartWith(3);
    AddItem(MakeWave("ONE.WAV", 1.25));
    AddItem(MakeWave("TWO.WAV", 1.5));
    Post(UM_HOST_FIRST);
    Command(904);
    ASSERT_EQ(State(), RAKS_STANDBY);
    Command(903);
    ASSERT_EQ(State(), RAKS_RECORDING);
    m_desktop.Advance(300);
    Command(902);
    ASSERT_EQ(State(), RAKS_STOPPED);
    EXPECT_EQ(Player().List().Count(), 3) << "the take is the list's last item";
    EXPECT_EQ(Player().List().Current(), 2);
    EXPECT_STREQ(m_rig->doors->Caption(), "(Untitled)");

    ClearHeard();
    Post(UM_HOST_FIRST);
    Command(903);
    const std::vector<int> heard = HearItems([this] { return HeardClips(); }, 3);
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard[0], 8000);
    EXPECT_EQ(heard[1], 16000);
    EXPECT_NEAR(heard[2], 0.3 * kTakeBytesPerSecond, kTakeBytesPerSecond / 10.0) << "the take's 0.3 s";
    ASSERT_TRUE(RunUntil([this] { return State() == RAKS_STOPPED; }, 5000));
    Close();
}

} // namespace
