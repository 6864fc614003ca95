// The transport's state machine: lamps, door animation, record blink and played flag by the state
// reported, the end of an item stepping the list, Play's refusals, and the buttons.

#include "FakeEngine.h"
#include "PlayListKinds.h"
#include "Transport.h"

#include "BrisantaIds.h"

#include "controls/Fadro.h"
#include "controls/FadroImports.h"

#include "platform/Dialogs.h"
#include "platform/Windows.h"
#include "platform/testing/TestDesktop.h"

#include <gtest/gtest.h>

using namespace frontpanel::testing;

namespace {

// Byte offset into a lamp window's extra bytes, as GetWindowWord takes it; Lit reads the word
// there and takes nonzero as lit.
constexpr int kLitWord = 2;

// A file list whose editor only counts its openings.
class CountingList : public DatPlayList {
public:
    using DatPlayList::DatPlayList;
    // Returns the running count and adds no items, so a list that was empty is still empty after a
    // Yes.
    LRESULT Edit() override { return ++edits; }
    int edits = 0;
};

// Wires a real transport to a fake engine and to a bare panel that starts with just the two lamps.
// Tests report states by calling SetState themselves, then read the outcome from the lamp windows
// and the engine's counters.
class TransportTest : public ::testing::Test {
protected:
    TransportTest()
    {
        HINSTANCE fadro = LoadLibrary("FADRO");
        // 16-bit Windows returns an error code of 32 or less when a library fails to load, so the
        // imports are bound only from a handle above that.
        EXPECT_TRUE(fadro.value > 32 && BindFadroImports(fadro));
        WNDCLASS plain {};
        plain.lpfnWndProc = &DefWindowProc;
        plain.lpszClassName = "TransportTestPanel";
        RegisterClass(&plain);
        m_panel = CreateWindow(
            "TransportTestPanel", "", WS_OVERLAPPED, 0, 0, 300, 100, HWND(), HMENU(), HINSTANCE(), nullptr);
        // For a child window the menu argument is its control id, which is how GetDlgItem in Lit
        // finds each lamp.
        for (int id : { IDC_PLAY_LAMP, IDC_PAUSE_LAMP })
            CreateWindow(kLedBmpClass, "", WS_CHILD | WS_VISIBLE, 0, 0, 16, 8, m_panel,
                HMENU(static_cast<WORD>(id)), HINSTANCE(), nullptr);
        m_list.Init(m_panel);
        m_transport.Init(m_panel);
    }
    // This body runs before the members are destroyed, so the panel goes while the transport, the
    // list and the desktop still exist.
    ~TransportTest() override { DestroyWindow(m_panel); }

    bool Lit(int id) { return GetWindowWord(GetDlgItem(m_panel, id), kLitWord) != 0; }
    // Names the items by letter: Fill(3) inserts C:\A.WAV, C:\B.WAV and C:\C.WAV. A count above 26
    // would run past Z.
    void Fill(int count)
    {
        for (int i = 0; i < count; ++i) {
            const std::string path = "C:\\" + std::string(1, static_cast<char>('A' + i)) + ".WAV";
            m_list.InsertItem(path.c_str(), path.c_str(), "0");
        }
    }

    // Members are built in this order, so the desktop must stay ahead of the windows, and the
    // engine and list ahead of the transport, which takes their addresses.
    platform::testing::TestDesktop m_desktop;
    HWND m_panel;
    FakeEngine m_engine;
    CountingList m_list { &m_engine, HINSTANCE() };
    Transport m_transport { TRUE, &m_engine, &m_list, RAKS_STOPPED, TRUE };
};

// The fields from and to are the states reported; state is what the transport must then hold,
// which can differ from to. The counts cover the second report only.
struct StateCase {
    uint8_t from;
    uint8_t to;
    bool playLamp;
    bool pauseLamp;
    int runs;
    int halts;
    bool blinking;
    uint8_t state;
};

// TransportTest is already a gtest Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class StateTableTest : public TransportTest, public ::testing::WithParamInterface<StateCase> { };

TEST_P(StateTableTest, EachReportedStateSetsLampsDoorAndBlink)
{
    const StateCase& c = GetParam();
    m_transport.SetState(c.from);
    // Reaching the first state can itself move the door: STOPPED to PLAYING counts one run.
    // Without this reset that run would be added to the row's own.
    m_engine.runs = m_engine.halts = 0;
    m_transport.SetState(c.to);
    EXPECT_EQ(m_transport.State(), c.state);
    EXPECT_EQ(Lit(IDC_PLAY_LAMP), c.playLamp);
    EXPECT_EQ(Lit(IDC_PAUSE_LAMP), c.pauseLamp);
    EXPECT_EQ(m_engine.runs, c.runs);
    EXPECT_EQ(m_engine.halts, c.halts);
    EXPECT_EQ(m_transport.BlinkTimer() != 0, c.blinking);
}

// STARTED is held as PLAYING, and runs the door only if it was not already playing: 0 runs from
// PLAYING, 1 from STOPPED. Standby likewise halts the door from PLAYING but not from STOPPED.
INSTANTIATE_TEST_SUITE_P(States, StateTableTest,
    ::testing::Values(StateCase { RAKS_STOPPED, RAKS_PLAYING, true, false, 1, 0, false, RAKS_PLAYING },
        StateCase { RAKS_PLAYING, RAKS_STOPPED, false, false, 0, 1, false, RAKS_STOPPED },
        StateCase { RAKS_PLAYING, RAKS_PAUSED, true, true, 0, 1, false, RAKS_PAUSED },
        StateCase { RAKS_STOPPED, RAKS_RECORDING, true, false, 1, 0, false, RAKS_RECORDING },
        StateCase { RAKS_PLAYING, RAKS_STANDBY, true, true, 0, 1, true, RAKS_STANDBY },
        StateCase { RAKS_STOPPED, RAKS_STANDBY, true, true, 0, 0, true, RAKS_STANDBY },
        StateCase { RAKS_STANDBY, RAKS_STOPPED, false, false, 0, 1, false, RAKS_STOPPED },
        StateCase { RAKS_STANDBY, RAKS_RECORDING, true, false, 1, 0, false, RAKS_RECORDING },
        StateCase { RAKS_PLAYING, RAKS_STARTED, true, false, 0, 0, false, RAKS_PLAYING },
        StateCase { RAKS_STOPPED, RAKS_STARTED, true, false, 1, 0, false, RAKS_PLAYING },
        StateCase { RAKS_PAUSED, RAKS_ENDED, false, false, 0, 1, false, RAKS_ENDED },
        StateCase { RAKS_STOPPED, 4, false, false, 0, 0, false, 4 }));

TEST_F(TransportTest, AReportEqualToTheStateChangesNothing)
{
    m_transport.SetState(RAKS_PLAYING);
    m_engine.runs = 0;
    m_transport.SetState(RAKS_PLAYING);
    EXPECT_EQ(m_engine.runs, 0);
}

TEST_F(TransportTest, InStandbyTheRecordButtonBlinksEveryQuarterSecond)
{
    m_transport.SetState(RAKS_STANDBY);
    EXPECT_TRUE(m_transport.BlinkPhase());
    // The ticks are fed by hand, so this checks the toggling and not the length of the interval.
    m_transport.OnTimer(kBlinkTimer);
    EXPECT_FALSE(m_transport.BlinkPhase());
    m_transport.OnTimer(kBlinkTimer);
    EXPECT_TRUE(m_transport.BlinkPhase());
    // The stop comes while the phase is on, so the FALSE that follows is the stop's doing and not
    // a tick's.
    m_transport.SetState(RAKS_STOPPED);
    EXPECT_FALSE(m_transport.BlinkPhase());
    EXPECT_EQ(m_transport.BlinkTimer(), 0u);
}

struct EndCase {
    uint16_t mode;
    int items;
    int at;
    uint8_t state;
    int current;
};

class ItemEndTest : public TransportTest, public ::testing::WithParamInterface<EndCase> { };

TEST_P(ItemEndTest, AtAnItemsEndTheListStepsOnOrTheTransportStops)
{
    const EndCase& c = GetParam();
    Fill(c.items);
    m_list.SetCurrent(c.at);
    m_transport.Play();
    // The mode is set after Play because Play puts a file list back to play-list mode; set
    // earlier, the row's mode would be lost.
    m_list.SetMode(c.mode);
    ASSERT_EQ(m_transport.State(), RAKS_PLAYING);
    m_transport.SetState(RAKS_ENDED);
    EXPECT_EQ(m_transport.State(), c.state);
    EXPECT_EQ(m_list.Current(), c.current);
}

// With two items, an end at index 1 stops there in play-list mode but wraps to 0 and plays on with
// the loop flag. Single mode stops at index 0 although another item follows.
INSTANTIATE_TEST_SUITE_P(Modes, ItemEndTest,
    ::testing::Values(EndCase { kModePlayList, 2, 0, RAKS_PLAYING, 1 }, EndCase { kModeSingle, 2, 0, RAKS_STOPPED, 0 },
        EndCase { kModePlayList, 2, 1, RAKS_STOPPED, 1 }, EndCase { kModeNormal | kModeLoop, 2, 1, RAKS_PLAYING, 0 }));

TEST_F(TransportTest, AnEndReportedAgainWhileTheNextItemLoadsStepsOnlyOnce)
{
    Fill(3);
    m_list.SetCurrent(0);
    m_transport.Play();
    ASSERT_EQ(m_transport.State(), RAKS_PLAYING);
    const size_t loadsBefore = m_engine.loads.size();
    int reports = 0;
    m_engine.duringLoad = [&] {
        // The cap of two reports keeps the hook from recursing without end should a nested report
        // cause another load.
        if (reports++ < 2)
            m_transport.SetState(RAKS_ENDED);
    };
    m_transport.SetState(RAKS_ENDED);
    EXPECT_EQ(m_list.Current(), 1) << "one step, not one per report";
    EXPECT_EQ(m_engine.loads.size(), loadsBefore + 2) << "the step's load and the play's";
    EXPECT_EQ(m_transport.State(), RAKS_PLAYING);
}

TEST_F(TransportTest, PlayWithAnEmptyListAsksForOneAndYesOpensTheEditor)
{
    // Answers are queued before Play, since the message box is answered while Play is still
    // running.
    m_desktop.QueueMessageBoxAnswer(IDNO);
    EXPECT_EQ(m_transport.Play(), RAKS_STOPPED);
    EXPECT_EQ(m_list.edits, 0);
    m_desktop.QueueMessageBoxAnswer(IDYES);
    m_transport.Play();
    EXPECT_EQ(m_list.edits, 1);
    ASSERT_EQ(m_desktop.MessageBoxes().size(), 2u);
    EXPECT_EQ(m_desktop.MessageBoxes()[0].text, "You can't play without a playlist.\nWould you like to load/create one?");
    EXPECT_EQ(m_desktop.MessageBoxes()[0].caption, "Brisanta");
    EXPECT_EQ(m_engine.plays, 0);
}

TEST_F(TransportTest, PlaySetsAFileListBackToPlayListModeAndInStandbyLoadsNothing)
{
    Fill(1);
    m_list.SetCurrent(0);
    m_list.SetMode(kModeSingle);
    // Clears whatever filling the list and choosing the item recorded, so that the count below is
    // Play's own.
    m_engine.loads.clear();
    EXPECT_EQ(m_transport.Play(), RAKS_PLAYING);
    EXPECT_EQ(m_list.GetMode(), kModePlayList);
    EXPECT_EQ(m_engine.loads.size(), 1u);
    EXPECT_TRUE(m_transport.Played());
    // Standby is set on the engine alone, with no SetState report to the transport.
    m_engine.state = RAKS_STANDBY;
    m_engine.loads.clear();
    m_transport.Play();
    EXPECT_TRUE(m_engine.loads.empty());
}

TEST_F(TransportTest, ButtonsActOnReleaseWindingOnEveryCodeAndNothingWhileLocked)
{
    Fill(1);
    m_list.SetCurrent(0);
    m_transport.OnCommand(IDC_PLAY, CN_PRESSED);
    EXPECT_EQ(m_engine.plays, 0);
    m_transport.OnCommand(IDC_PLAY, CN_RELEASED);
    EXPECT_EQ(m_engine.plays, 1);
    for (WORD code : { CN_PRESSED, CN_REPEAT, CN_REPEAT, CN_RELEASED })
        m_transport.OnCommand(IDC_FORWARD, code);
    // Four notifications give four winds in the same order, whereas the play button acted once, on
    // its release.
    EXPECT_EQ(m_engine.winds, (std::vector<WORD> { 1, 3, 3, 4 }));

    FakeEngine lockedEngine;
    lockedEngine.locked = TRUE;
    Transport locked(FALSE, &lockedEngine, &m_list, RAKS_STOPPED, FALSE);
    // The command still returns TRUE while locked, although nothing is played.
    EXPECT_TRUE(locked.OnCommand(IDC_PLAY, CN_RELEASED));
    EXPECT_EQ(lockedEngine.plays, 0);
}

TEST_F(TransportTest, TheTimeDisplayIsSentOnlyWhatChanged)
{
    HWND minutes = CreateWindow(kLedNumberClass, "", WS_CHILD, 0, 0, 24, 14, m_panel,
        HMENU(static_cast<WORD>(IDC_MINUTES)), HINSTANCE(), nullptr);
    m_transport.ShowTime(3, 7);
    EXPECT_EQ(static_cast<int16_t>(GetWindowWord(minutes, 0)), 3);
    // Plants a value that ShowTime was not given, so a repeated send of the minutes would
    // overwrite it and show.
    SetWindowWord(minutes, 0, 99);
    m_transport.ShowTime(3, 8);
    EXPECT_EQ(GetWindowWord(minutes, 0), 99) << "the minutes did not change, so nothing was sent";
}

} // namespace
