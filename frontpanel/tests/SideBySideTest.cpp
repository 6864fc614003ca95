// The suite's programs side by side on one desktop: whichever starts second shows its window too,
// and they end together with the session or the desktop.

#include "BrisantaIds.h"

#include "platform/Dialogs.h"
#include "platform/Profile.h"
#include "platform/Tasks.h"
#include "platform/Windows.h"
#include "platform/testing/TestDesktop.h"
#include "platform/testing/VirtualCard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Program {
    const char* name; // of its module
    const char* commandLine;
    const char* frameClass;
};

const Program kPrograms[] = {
    { "KESMO", "KESMO", "MIDI Kesmotron" },
    { "BRISANTA", "BRISANTA", "QRAK" },
    { "TROMVEL", "TROMVEL", "QRAK" },
    { "DOZLA", "DOZLA.SCR /c", kDialogClassName },
    { "CROONA", "CROONA", "MyDlgClass" },
};

// The program's top-level window of its frame's class: the rack programs share theirs.
HWND FrameOf(const Program& p)
{
    for (HWND h = GetTopWindow(HWND()); h; h = GetWindow(h, GW_HWNDNEXT)) {
        char className[32] = "";
        char module[260] = "";
        GetClassName(h, className, sizeof className);
        GetModuleFileName(HINSTANCE(GetWindowWord(h, GWW_HINSTANCE)), module, sizeof module);
        std::string file = module;
        file = file.substr(file.find_last_of('\\') + 1);
        if (std::string(className) == p.frameClass && file.starts_with(std::string(p.name) + "."))
            return h;
    }
    return HWND();
}

struct Pair {
    const Program* first;
    const Program* second;
};

std::vector<Pair> EveryPairInBothOrders()
{
    std::vector<Pair> pairs;
    for (const Program& a : kPrograms)
        for (const Program& b : kPrograms)
            if (&a != &b)
                pairs.push_back({ &a, &b });
    return pairs;
}

class SuiteDesktop {
protected:
    SuiteDesktop()
    {
        // A card whose mixer has the karaoke switch too, so that every program opens.
        auto card = platform::testing::CardProfileNamed("MSWSS");
        card.mixers.front().karaoke = true;
        platform::testing::UseCardProfile(card);
        WritePrivateProfileString("Mixer", "The Card", "MSWSS", "TROMVEL.INI");
        // The front panel's MIDI unit would drive KESMO hidden, and a KESMO the user starts then only
        // says that one runs already: the rack opens with its CD and wave units.
        WritePrivateProfileString("Main Settings", "Component Order", "2,3,0", "BRISANTA.INI");
        m_desktop.InstallScreenSavers();
    }

    // Starts the program and lets it come up (splashes end, start timers run).
    HWND Start(const Program& p)
    {
        EXPECT_GE(WinExec(p.commandLine, SW_SHOWNORMAL), 32u) << p.name;
        m_desktop.RunUntil([&] { return false; }, m_desktop.ElapsedMs() + 3000);
        return FrameOf(p);
    }

    // Closes the program's window as its close box does and waits until the program ended.
    void Close(const Program& p)
    {
        PostMessage(FrameOf(p), WM_CLOSE, 0, 0);
        m_desktop.RunUntil([&] { return !FrameOf(p); }, m_desktop.ElapsedMs() + 5000);
        EXPECT_FALSE(FrameOf(p)) << p.name << " closes";
    }

    platform::testing::TestDesktop m_desktop;
};

class SideBySideTest : public SuiteDesktop, public ::testing::TestWithParam<Pair> { };
class SideBySideEndTest : public SuiteDesktop, public ::testing::Test { };

TEST_P(SideBySideTest, TheSecondProgramShowsItsWindowBesideTheFirst)
{
    const Program& first = *GetParam().first;
    const Program& second = *GetParam().second;
    HWND firstFrame = Start(first);
    ASSERT_TRUE(firstFrame) << first.name << " alone";
    EXPECT_TRUE(IsWindowVisible(firstFrame)) << first.name;
    HWND secondFrame = Start(second);
    ASSERT_TRUE(secondFrame) << second.name << " after " << first.name;
    EXPECT_TRUE(IsWindowVisible(secondFrame)) << second.name << " after " << first.name;
    EXPECT_EQ(FrameOf(first), firstFrame) << first.name << " still runs";
    EXPECT_TRUE(IsWindowVisible(firstFrame)) << first.name << " beside " << second.name;
    Close(second);
    Close(first);
}

// KESMO, BRISANTA and TROMVEL share the control library; TROMVEL, started last, is active.
const Program* const kSharingLibrary[] = { &kPrograms[0], &kPrograms[1], &kPrograms[2] };

// The session ends with the programs running, as on SIGTERM: each is asked, told and ended.
TEST_F(SideBySideEndTest, TheSessionEndsWithEveryProgramRunning)
{
    std::vector<HTASK> tasks;
    for (const Program* p : kSharingLibrary) {
        HWND frame = Start(*p);
        ASSERT_TRUE(frame) << p->name;
        tasks.push_back(GetWindowTask(frame));
    }
    m_desktop.CloseDisplay(m_desktop.ElapsedMs());
    m_desktop.RunUntilIdle();
    EXPECT_TRUE(m_desktop.ServeSessionEnd());
    for (size_t i = 0; i < tasks.size(); ++i) {
        EXPECT_FALSE(FrameOf(*kSharingLibrary[i])) << kSharingLibrary[i]->name;
        EXPECT_FALSE(IsTask(tasks[i])) << kSharingLibrary[i]->name << " ended";
    }
}

// The desktop ends with the programs' windows still up: their loops see WM_QUIT, and the windows
// each leaves behind go while the control library is still loaded for them.
TEST_F(SideBySideEndTest, TheDesktopEndsUnderProgramsThatLeftTheirWindows)
{
    for (const Program* p : kSharingLibrary)
        ASSERT_TRUE(Start(*p)) << p->name;
    // The fixture's desktop ends here.
}

// Power on the front panel whose MIDI unit drives KESMO hidden: the engine is told to quit as the
// unit closes, and no program is left running.
TEST_F(SideBySideEndTest, PowerEndsTheFrontPanelAndTheEngineItDrove)
{
    const Program midiOnly { "BRISANTA", "BRISANTA /c:mid", "QRAK" };
    HWND frame = Start(midiOnly);
    ASSERT_TRUE(frame);
    HWND engine = FindWindow("MIDI Kesmotron", nullptr);
    ASSERT_TRUE(engine) << "KESMO runs as the MIDI unit's engine";
    EXPECT_FALSE(IsWindowVisible(engine));
    const HTASK tasks[] = { GetWindowTask(frame), GetWindowTask(engine) };
    HWND power = HWND();
    for (HWND unit = GetWindow(frame, GW_CHILD); unit && !power; unit = GetWindow(unit, GW_HWNDNEXT))
        power = GetDlgItem(unit, IDC_MAIN_POWER);
    ASSERT_TRUE(power);
    m_desktop.ClickMiddleOf(power);
    m_desktop.RunUntil([&] { return !IsTask(tasks[0]) && !IsTask(tasks[1]); }, m_desktop.ElapsedMs() + 5000);
    EXPECT_FALSE(IsTask(tasks[0])) << "the front panel ended";
    EXPECT_FALSE(IsTask(tasks[1])) << "its engine ended";
}

INSTANTIATE_TEST_SUITE_P(Suite, SideBySideTest, ::testing::ValuesIn(EveryPairInBothOrders()),
    [](const ::testing::TestParamInfo<Pair>& info) {
        return std::string(info.param.first->name) + "Then" + info.param.second->name;
    });

} // namespace
