// Switching between programs from the keyboard, as a user does it: Ctrl+Esc or the system menu's
// "Switch To..." opens the Task List, whose buttons switch to a program or end it; Alt+Tab brings the
// next program's window forward and Alt+Esc sends the active one to the back.

#include "WindowTestLog.h"
#include "platform/Dialogs.h"
#include "platform/Input.h"
#include "platform/Windows.h"
#include "platform/testing/ScreenCheck.h"
#include "platform/testing/TestDesktop.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

using namespace platform::testing;

namespace {

// Drives three peer programs, Alpha, Beta and Gamma, with simulated keys and mouse clicks and
// checks which window ends up active and in what order the programs lie. TaskSwitchTest holds the
// shared steps: StartPrograms brings the desktop into one of the Setup states, Type plays a key
// sequence on the desktop's clock, and ProgramsInZOrder and Caption read the result. Four
// parameterised suites build on it, for the Task List, the switching keys, boxes owned by a
// program and the painted screen. Every case starts from the z-order Gamma, Beta, Alpha, on which
// the expected orders in the tables rest.
constexpr uint64_t kBoxDelayMs = 100;
constexpr int kGammaLeft = 220; // Beta's and Alpha's frames 100 and 200 to the left

// What is going on when the keys come.
enum class Setup {
    Plain,
    DialogOnGamma,
    DialogOnHiddenGamma, // Gamma's window hidden, as a program's whose only face is a dialog
    MessageBoxOnGamma,
    BetaMinimised,
    MenuOpenOnGamma,
    SystemModalBoxOnGamma
};

using Keys = std::vector<std::pair<UINT, bool>>;

// The keys held down in order and let go in reverse.
Keys Chord(std::vector<UINT> keys)
{
    // Chord({ VK_MENU, VK_TAB }) gives Alt down, Tab down, Tab up, Alt up.
    Keys steps;
    for (UINT key : keys)
        steps.emplace_back(key, true);
    for (auto it = keys.rbegin(); it != keys.rend(); ++it)
        steps.emplace_back(*it, false);
    return steps;
}

// Joining whole chords lets Alt go between them: kAltTab + kAltTab is two separate switches, while
// kAltDown + kTab + kTab + kAltUp is one switch that moves on twice.
Keys operator+(Keys a, const Keys& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const Keys kCtrlEsc = Chord({ VK_CONTROL, VK_ESCAPE });
const Keys kAltTab = Chord({ VK_MENU, VK_TAB });
const Keys kAltEsc = Chord({ VK_MENU, VK_ESCAPE });
const Keys kAltDown = { { VK_MENU, true } };
const Keys kAltUp = { { VK_MENU, false } };
const Keys kTab = Chord({ VK_TAB });

// Does not derive from ::testing::Test itself. Each suite adds TestWithParam beside it, and a
// second Test base here would make the suites' test class ambiguous.
class TaskSwitchTest {
protected:
    // Three programs with menu bars, framed one after the other: Gamma is active and on top, Alpha at
    // the bottom.
    void StartPrograms(Setup setup)
    {
        // The frames start at 20, 120 and 220, so a strip of 100 pixels of each lower program
        // stays uncovered on the left.
        int left = kGammaLeft - 200;
        for (const char* name : { "Alpha", "Beta", "Gamma" }) {
            HWND peer = m_log.StartPeer();
            ASSERT_TRUE(SendMessage(peer, kPeerMenuBar, 0, 0));
            SendMessage(peer, kPeerFrame, left, 0);
            // The caption is the key by which Program finds a peer later and by which the expected
            // orders name it.
            SetWindowText(peer, name);
            m_programs.push_back(peer);
            left += 100;
        }
        m_desktop.RunUntilIdle();
        // A failed ASSERT leaves just this function, not the test that called it, and needs it to
        // return void.
        ASSERT_EQ(Caption(GetActiveWindow()), "Gamma");
        switch (setup) {
        case Setup::Plain:
            break;
        case Setup::DialogOnHiddenGamma:
            // Gamma is hidden before its dialog is asked for, so the dialog comes up over an owner
            // that is already out of sight.
            SendMessage(Program("Gamma"), kPeerShow, SW_HIDE, 0);
            [[fallthrough]];
        case Setup::DialogOnGamma:
        case Setup::MessageBoxOnGamma:
        case Setup::SystemModalBoxOnGamma: {
            // Both dialog setups end at kPeerDialog; they differ only in whether Gamma was hidden
            // above.
            const LPARAM box = setup == Setup::MessageBoxOnGamma ? kPeerMessageBox
                : setup == Setup::SystemModalBoxOnGamma          ? kPeerSystemModalBox
                                                                 : kPeerDialog;
            // Queued before the clock reaches the moment the box opens, so that the box stays up
            // for the keys a test types.
            if (box != kPeerDialog)
                m_desktop.QueueMessageBoxAnswer(kAnswerByInput);
            // The box is asked for with a delay because a modal box opened within the SendMessage
            // would keep that call from returning. The clock then runs to 150 ms, 50 past the
            // delay, and the box must be the active window by then.
            SendMessage(Program("Gamma"), kPeerBoxLater, kBoxDelayMs, box);
            m_desktop.Advance(kBoxDelayMs + 50);
            ASSERT_EQ(Caption(GetActiveWindow()), box == kPeerDialog ? "Font" : "Peer");
            break;
        }
        case Setup::BetaMinimised:
            // SW_SHOWMINNOACTIVE minimises Beta without activating it, so Gamma stays the active
            // program.
            SendMessage(Program("Beta"), kPeerShow, SW_SHOWMINNOACTIVE, 0);
            // The icon comes up on top: Gamma goes back above it.
            SendMessage(Program("Gamma"), kPeerFrame, kGammaLeft, 0);
            m_desktop.RunUntilIdle();
            ASSERT_TRUE(IsIconic(Program("Beta")));
            // The cases with an icon expect their results from the same starting order as the
            // plain ones, so it is checked here first.
            ASSERT_EQ(ProgramsInZOrder(), (std::vector<std::string> { "Gamma", "Beta", "Alpha" }));
            break;
        case Setup::MenuOpenOnGamma:
            Type(Chord({ VK_MENU, VK_SPACE }));
            // "#32768" is the window class of menus, so finding one means that a menu is open.
            ASSERT_TRUE(FindWindow("#32768", nullptr)) << "Gamma's system menu is open";
            break;
        }
    }
    void Type(const Keys& keys)
    {
        // Events lie 10 ms apart, the first 10 ms from now, and the clock then runs 100 ms past
        // the last. For the four steps of kAltTab that is 10, 20, 30 and 40, and an advance of 140
        // ms. An empty list just lets 100 ms pass.
        uint64_t at = m_desktop.ElapsedMs();
        for (const auto& [key, down] : keys)
            m_desktop.Key(at += 10, key, down);
        m_desktop.Advance(at - m_desktop.ElapsedMs() + 100);
    }
    HWND Program(const std::string& name) const
    {
        for (HWND peer : m_programs)
            if (Caption(peer) == name)
                return peer;
        // Null when no peer bears that caption at the moment.
        return HWND();
    }
    // The programs' windows still there, top of the z-order first.
    std::vector<std::string> ProgramsInZOrder() const
    {
        std::vector<std::string> order;
        // GW_CHILD of the desktop is the topmost top-level window and GW_HWNDNEXT goes down from
        // there. Boxes and the Task List are passed over as they are not in m_programs. A hidden
        // program is still listed, and one that has ended drops out.
        for (HWND h = GetWindow(GetDesktopWindow(), GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT))
            if (std::find(m_programs.begin(), m_programs.end(), h) != m_programs.end())
                order.push_back(Caption(h));
        return order;
    }
    static std::string Caption(HWND hwnd)
    {
        // The buffer starts out empty, so a window without text gives an empty string; longer
        // captions are cut at 63 characters.
        char text[64] = "";
        GetWindowText(hwnd, text, sizeof text);
        return text;
    }
    // "#32770" is the class of every standard dialog, Gamma's "Font" included, so the caption is
    // needed to tell the Task List apart.
    static HWND TaskList() { return FindWindow("#32770", "Task List"); }
    static HWND ChildOfClass(HWND parent, const char* className)
    {
        // Looks at direct children only and returns the first match, or null.
        for (HWND h = GetWindow(parent, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) {
            char name[32] = "";
            GetClassName(h, name, sizeof name);
            if (std::string(name) == className)
                return h;
        }
        return HWND();
    }
    static std::vector<std::string> Listed(HWND list)
    {
        std::vector<std::string> items;
        const auto count = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            char text[64] = "";
            // LB_GETTEXT is not told the size of the buffer, so the captions in the list must fit
            // in 63 characters.
            SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            items.emplace_back(text);
        }
        return items;
    }
    void DoubleClickItem(HWND list, int index)
    {
        RECT item {};
        // The item's rectangle is in the list's client coordinates, while the mouse takes screen
        // coordinates; hence the conversion of its centre.
        SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
        POINT p { (item.left + item.right) / 2, (item.top + item.bottom) / 2 };
        ClientToScreen(list, &p);
        const uint64_t at = m_desktop.ElapsedMs() + 10;
        // Even steps press and odd ones release: down at 0, up at 30, down at 60, up at 90 ms. The
        // presses are 60 ms apart at one point, close enough to count as a double click.
        for (uint64_t i = 0; i < 4; ++i)
            m_desktop.MouseButton(at + i * 30, VK_LBUTTON, i % 2 == 0, p);
        m_desktop.Advance(250);
    }

    TestDesktop m_desktop;
    WindowTestLog m_log;
    std::vector<HWND> m_programs;
};

// The Task List: how it is opened, what is done in it, and where that leaves the programs.
enum class Opening { CtrlEsc, SystemMenu };
enum class Choice { DownEnter, DoubleClickSecond, EndTaskOfLast, SwitchToLast, Escape, ClickOnBeta };

struct TaskListCase {
    const char* name;
    Setup setup;
    Opening opening;
    Choice choice;
    const char* active; // the caption of the active window afterwards
    // The programs still there at the end, top first. After EndTaskOfLast it has two names, as
    // Alpha is gone.
    std::vector<std::string> order;
    // Lets GoogleTest print a case by its name in messages rather than as raw bytes.
    friend void PrintTo(const TaskListCase& c, std::ostream* os) { *os << c.name; }
};

class TaskListTest : public TaskSwitchTest, public ::testing::TestWithParam<TaskListCase> { };

TEST_P(TaskListTest, ListsTheProgramsAndDoesWhatIsChosen)
{
    const TaskListCase& c = GetParam();
    StartPrograms(c.setup);
    // With a box open this is the box, not Gamma, so the later IsWindow check shows that the box
    // outlived the opening of the Task List.
    HWND before = GetActiveWindow();
    if (c.opening == Opening::CtrlEsc)
        Type(kCtrlEsc);
    else
        Type(Chord({ VK_MENU, VK_SPACE }) + Chord({ 'W' }));

    HWND taskList = TaskList();
    ASSERT_TRUE(taskList) << "the Task List is open";
    EXPECT_EQ(GetActiveWindow(), taskList);
    HWND list = ChildOfClass(taskList, "LISTBOX");
    ASSERT_TRUE(list);
    // The same three names are expected in every setup: with a dialog or message box on Gamma, the
    // program still stands under its main window's caption.
    EXPECT_EQ(Listed(list), (std::vector<std::string> { "Gamma", "Beta", "Alpha" }))
        << "the programs' windows by caption, top first, and nothing else";
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 0) << "the program that was active is chosen";
    EXPECT_EQ(GetFocus(), list);
    EXPECT_TRUE(IsWindow(before)) << "opening the Task List cancels nothing";

    switch (c.choice) {
    case Choice::DownEnter:
        // The selection starts at 0, so one Down reaches index 1, Beta, and Enter switches to it.
        Type(Chord({ VK_DOWN }) + Chord({ VK_RETURN }));
        break;
    case Choice::DoubleClickSecond:
        DoubleClickItem(list, 1);
        break;
    case Choice::EndTaskOfLast:
        // Two Downs reach index 2, Alpha, and Alt+E presses the button that ends the chosen task.
        // Gamma is active again afterwards.
        Type(Chord({ VK_DOWN }) + Chord({ VK_DOWN }) + Chord({ VK_MENU, 'E' }));
        break;
    case Choice::SwitchToLast:
        Type(Chord({ VK_DOWN }) + Chord({ VK_DOWN }) + Chord({ VK_RETURN }));
        break;
    case Choice::Escape:
        Type(Chord({ VK_ESCAPE }));
        break;
    case Choice::ClickOnBeta: {
        // Beta's frame shows left of Gamma's.
        const RECT beta = WindowRectOf(Program("Beta"));
        // With Beta's frame at 120 the click lands at 170, short of Gamma's left edge at 220.
        // Activating another program this way must close the Task List without a choice made in
        // it.
        m_desktop.MouseButton(m_desktop.ElapsedMs(), VK_LBUTTON, true, POINT { beta.left + 50, beta.top + 60 });
        m_desktop.MouseButton(m_desktop.ElapsedMs() + 20, VK_LBUTTON, false, POINT { beta.left + 50, beta.top + 60 });
        m_desktop.Advance(100);
        break;
    }
    }
    m_desktop.RunUntilIdle();
    EXPECT_FALSE(IsWindow(taskList)) << "the Task List is gone";
    EXPECT_EQ(Caption(GetActiveWindow()), c.active);
    EXPECT_EQ(ProgramsInZOrder(), c.order);
    // Matters for SwitchToAnIcon, where Beta begins minimised and must come back as a full window.
    EXPECT_FALSE(IsIconic(GetActiveWindow())) << "a program switched to is restored";
    if (c.setup == Setup::DialogOnGamma) {
        EXPECT_TRUE(FindWindow("#32770", "Font")) << "Gamma's dialog is still open";
    }
}

// A switch lifts the chosen program to the top and leaves the others in their order: from Gamma,
// Beta, Alpha, choosing the last gives Alpha, Gamma, Beta. Escape leaves the order alone and gives
// activation back to the window that had it, which is the box where one is open, hence "Font" and
// "Peer".
INSTANTIATE_TEST_SUITE_P(Programs, TaskListTest,
    ::testing::Values(
        TaskListCase { "CtrlEscDownEnter", Setup::Plain, Opening::CtrlEsc, Choice::DownEnter, "Beta", { "Beta", "Gamma", "Alpha" } },
        TaskListCase { "CtrlEscDoubleClick", Setup::Plain, Opening::CtrlEsc, Choice::DoubleClickSecond, "Beta", { "Beta", "Gamma", "Alpha" } },
        TaskListCase { "CtrlEscEndTask", Setup::Plain, Opening::CtrlEsc, Choice::EndTaskOfLast, "Gamma", { "Gamma", "Beta" } },
        TaskListCase { "CtrlEscEscape", Setup::Plain, Opening::CtrlEsc, Choice::Escape, "Gamma", { "Gamma", "Beta", "Alpha" } },
        TaskListCase { "ClosesWhenAnotherProgramIsClicked", Setup::Plain, Opening::CtrlEsc, Choice::ClickOnBeta, "Beta", { "Beta", "Gamma", "Alpha" } },
        TaskListCase { "SystemMenuDownEnter", Setup::Plain, Opening::SystemMenu, Choice::DownEnter, "Beta", { "Beta", "Gamma", "Alpha" } },
        TaskListCase { "SystemMenuEscape", Setup::Plain, Opening::SystemMenu, Choice::Escape, "Gamma", { "Gamma", "Beta", "Alpha" } },
        TaskListCase { "SwitchToAnIcon", Setup::BetaMinimised, Opening::CtrlEsc, Choice::DownEnter, "Beta", { "Beta", "Gamma", "Alpha" } },
        TaskListCase { "OverADialogEscape", Setup::DialogOnGamma, Opening::CtrlEsc, Choice::Escape, "Font", { "Gamma", "Beta", "Alpha" } },
        TaskListCase { "OverAMessageBoxEscape", Setup::MessageBoxOnGamma, Opening::CtrlEsc, Choice::Escape, "Peer", { "Gamma", "Beta", "Alpha" } },
        TaskListCase { "OverADialogSwitchTo", Setup::DialogOnGamma, Opening::CtrlEsc, Choice::SwitchToLast, "Alpha", { "Alpha", "Gamma", "Beta" } }),
    [](const ::testing::TestParamInfo<TaskListCase>& info) { return std::string(info.param.name); });

// Alt+Tab and Alt+Esc, and the times they and Ctrl+Esc do nothing.
struct SwitchKeysCase {
    const char* name;
    Setup setup;
    Keys keys;
    const char* active;
    std::vector<std::string> order;
    // Set only for Alt+Esc onto an icon, which activates Beta but leaves it minimised; Alt+Tab
    // restores it.
    bool betaMinimised = false;
    friend void PrintTo(const SwitchKeysCase& c, std::ostream* os) { *os << c.name; }
};

class SwitchKeysTest : public TaskSwitchTest, public ::testing::TestWithParam<SwitchKeysCase> { };

TEST_P(SwitchKeysTest, SwitchesOncePerPress)
{
    const SwitchKeysCase& c = GetParam();
    StartPrograms(c.setup);
    // The keys may let Alt go several times, and each release must leave the desktop as the checks
    // below expect, with no menu begun.
    Type(c.keys);
    m_desktop.RunUntilIdle();
    EXPECT_EQ(Caption(GetActiveWindow()), c.active);
    EXPECT_EQ(ProgramsInZOrder(), c.order);
    // Comparing with FALSE turns the BOOL into a bool for the comparison.
    EXPECT_EQ(IsIconic(Program("Beta")) != FALSE, c.betaMinimised);
    EXPECT_FALSE(TaskList()) << "no Task List";
    EXPECT_FALSE(FindWindow("#32768", nullptr)) << "no menu is open";
    EXPECT_FALSE(GetCapture()) << "letting Alt go after a switch leaves no menu bar in menu mode";
}

// Alt+Tab raises the next program: held through two Tabs, the order goes Beta, Gamma, Alpha and
// then Alpha, Beta, Gamma. Alt+Esc sends the active one to the bottom: Beta, Alpha, Gamma, then
// Alpha, Gamma, Beta. Switching back to a dialog raises its owner too, but a hidden owner keeps
// its place, so there Beta stays first although "Font" is active. Ctrl+Esc in an open menu closes
// the menu and opens no Task List, and a system modal box holds against both switching keys.
INSTANTIATE_TEST_SUITE_P(Keys, SwitchKeysTest,
    ::testing::Values(
        SwitchKeysCase { "AltTab", Setup::Plain, kAltTab, "Beta", { "Beta", "Gamma", "Alpha" } },
        SwitchKeysCase { "AltTabTwice", Setup::Plain, kAltTab + kAltTab, "Gamma", { "Gamma", "Beta", "Alpha" } },
        SwitchKeysCase { "AltHeldTabTab", Setup::Plain, kAltDown + kTab + kTab + kAltUp, "Alpha", { "Alpha", "Beta", "Gamma" } },
        SwitchKeysCase { "AltHeldTabThriceWraps", Setup::Plain, kAltDown + kTab + kTab + kTab + kAltUp, "Gamma", { "Gamma", "Alpha", "Beta" } },
        SwitchKeysCase { "AltEsc", Setup::Plain, kAltEsc, "Beta", { "Beta", "Alpha", "Gamma" } },
        SwitchKeysCase { "AltEscTwice", Setup::Plain, kAltEsc + kAltEsc, "Alpha", { "Alpha", "Gamma", "Beta" } },
        SwitchKeysCase { "AltTabFromADialog", Setup::DialogOnGamma, kAltTab, "Beta", { "Beta", "Gamma", "Alpha" } },
        SwitchKeysCase { "AltTabBackToADialog", Setup::DialogOnGamma, kAltTab + kAltTab, "Font", { "Gamma", "Beta", "Alpha" } },
        SwitchKeysCase { "AltEscFromADialog", Setup::DialogOnGamma, kAltEsc, "Beta", { "Beta", "Alpha", "Gamma" } },
        SwitchKeysCase { "AltTabFromADialogOfAHiddenProgram", Setup::DialogOnHiddenGamma, kAltTab, "Beta", { "Beta", "Gamma", "Alpha" } },
        SwitchKeysCase { "AltTabBackToADialogOfAHiddenProgram", Setup::DialogOnHiddenGamma, kAltTab + kAltTab, "Font", { "Beta", "Gamma", "Alpha" } },
        SwitchKeysCase { "AltEscFromADialogOfAHiddenProgram", Setup::DialogOnHiddenGamma, kAltEsc + kAltEsc + kAltEsc, "Font", { "Gamma", "Beta", "Alpha" } },
        SwitchKeysCase { "AltTabRestoresAnIcon", Setup::BetaMinimised, kAltTab, "Beta", { "Beta", "Gamma", "Alpha" } },
        SwitchKeysCase { "AltEscActivatesAnIcon", Setup::BetaMinimised, kAltEsc, "Beta", { "Beta", "Alpha", "Gamma" }, true },
        SwitchKeysCase { "CtrlEscInAnOpenMenu", Setup::MenuOpenOnGamma, kCtrlEsc, "Gamma", { "Gamma", "Beta", "Alpha" } },
        SwitchKeysCase { "NotPastASystemModalBox", Setup::SystemModalBoxOnGamma, kAltTab + kAltEsc, "Peer", { "Gamma", "Beta", "Alpha" } }),
    [](const ::testing::TestParamInfo<SwitchKeysCase>& info) { return std::string(info.param.name); });

// A box whose owner is hidden is its program's only face: the Task List names it by its own caption
// and switches to it. A box over a program's window that shows stays behind that window's name.
struct OwnedWindowCase {
    const char* name;
    Setup setup;
    std::vector<std::string> listed; // with Beta active
    friend void PrintTo(const OwnedWindowCase& c, std::ostream* os) { *os << c.name; }
};

class OwnedWindowTest : public TaskSwitchTest, public ::testing::TestWithParam<OwnedWindowCase> { };

TEST_P(OwnedWindowTest, TheTaskListReachesTheBox)
{
    const OwnedWindowCase& c = GetParam();
    StartPrograms(c.setup);
    // Moves away from Gamma first, so that its program is the second entry in the list and its box
    // is not the active window.
    Type(kAltTab);
    ASSERT_EQ(Caption(GetActiveWindow()), "Beta");
    Type(kCtrlEsc);
    HWND list = ChildOfClass(TaskList(), "LISTBOX");
    ASSERT_TRUE(list) << "the Task List is open";
    EXPECT_EQ(Listed(list), c.listed);
    // One Down picks index 1, which reads "Font" when the owner is hidden and "Gamma" when it
    // shows. Either way the dialog must end up active, as it is the window of that program that
    // takes input.
    Type(Chord({ VK_DOWN }) + Chord({ VK_RETURN }));
    m_desktop.RunUntilIdle();
    EXPECT_EQ(Caption(GetActiveWindow()), "Font");
    // Switching to the box must not show a hidden owner; the expected value is true just for the
    // setup that never hid Gamma.
    EXPECT_EQ(IsWindowVisible(Program("Gamma")) != FALSE, c.setup == Setup::DialogOnGamma)
        << "a hidden owner stays hidden";
}

// The two cases differ in the second name alone: the box's own caption, or that of the visible
// window it belongs to.
INSTANTIATE_TEST_SUITE_P(Boxes, OwnedWindowTest,
    ::testing::Values(OwnedWindowCase { "OwnerHidden", Setup::DialogOnHiddenGamma, { "Beta", "Font", "Alpha" } },
        OwnedWindowCase { "OwnerShown", Setup::DialogOnGamma, { "Beta", "Gamma", "Alpha" } }),
    [](const ::testing::TestParamInfo<OwnedWindowCase>& info) { return std::string(info.param.name); });

// What the screen shows after a switch: every part a new order uncovers is painted by the window now
// on top there, and only the active window's title looks active (a box's or a dialog's owner too
// looks inactive).
struct ScreenCase {
    const char* name;
    Setup setup;
    // May be empty; then the screen is checked as the setup left it, with the box just opened.
    Keys keys;
    friend void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }
};

class SwitchScreenTest : public TaskSwitchTest, public ::testing::TestWithParam<ScreenCase> { };

TEST_P(SwitchScreenTest, ShowsTheNewOrderWithOneActiveTitle)
{
    const ScreenCase& c = GetParam();
    StartPrograms(c.setup);
    Type(c.keys);
    m_desktop.RunUntilIdle();
    // The whole list is compared, so a second title that still looks active fails just as a
    // missing one does. The expected caption is read from the active window, which lets one check
    // serve every case.
    EXPECT_EQ(ActiveLookingTitles(), std::vector<std::string> { Caption(GetActiveWindow()) });
    EXPECT_EQ(StalePixels(m_desktop), "") << "what shows differs from the screen painted afresh";
}

// No expected window is given per case. After kCtrlEsc the Task List is still open and active, so
// its title is the one that must look active. Three Alt+Esc presses take the programs once round,
// back to the hidden program's dialog.
INSTANTIATE_TEST_SUITE_P(Keys, SwitchScreenTest,
    ::testing::Values(ScreenCase { "AltEsc", Setup::Plain, kAltEsc },
        ScreenCase { "AltEscTwice", Setup::Plain, kAltEsc + kAltEsc },
        ScreenCase { "AltTab", Setup::Plain, kAltTab },
        ScreenCase { "ADialog", Setup::DialogOnGamma, {} },
        ScreenCase { "AMessageBox", Setup::MessageBoxOnGamma, {} },
        ScreenCase { "CtrlEscOverADialog", Setup::DialogOnGamma, kCtrlEsc },
        ScreenCase { "AltEscFromADialog", Setup::DialogOnGamma, kAltEsc },
        ScreenCase { "AltEscFromAMessageBox", Setup::MessageBoxOnGamma, kAltEsc },
        ScreenCase { "AltTabFromADialog", Setup::DialogOnGamma, kAltTab },
        ScreenCase { "AltEscFromADialogOfAHiddenProgram", Setup::DialogOnHiddenGamma, kAltEsc },
        ScreenCase { "AltEscRoundADialogOfAHiddenProgram", Setup::DialogOnHiddenGamma, kAltEsc + kAltEsc + kAltEsc },
        ScreenCase { "AltTabFromADialogOfAHiddenProgram", Setup::DialogOnHiddenGamma, kAltTab }),
    [](const ::testing::TestParamInfo<ScreenCase>& info) { return std::string(info.param.name); });

} // namespace
