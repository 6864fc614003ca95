// Windows come and go in the original's order of messages; classes, extra bytes, subclassing,
// the tree and properties behave as the programs rely on.

#include "WindowTestLog.h"
#include "platform/Gdi.h"
#include "platform/Windows.h"
#include "platform/testing/TestDesktop.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace platform::testing;
using ::testing::ElementsAre;

namespace {

// Edges, not a size: the window is 300 wide and 200 high.
constexpr RECT kBox { 10, 20, 310, 220 };

// The log notes each message as the window's name and the message. Take hands over the lines and
// starts afresh, Watch narrows them to the messages given, and a handler may answer a message or
// return nothing to let it go on. The log is declared after the desktop, so it is destroyed while
// the desktop still exists.
class WindowCreationTest : public ::testing::Test {
protected:
    TestDesktop m_desktop;
    WindowTestLog m_log;
};

// The size limits are asked for even before WM_NCCREATE, so a window procedure must cope with a
// message that comes ahead of its own creation.
TEST_F(WindowCreationTest, OverlappedWindowHearsTheCreationSequence)
{
    HWND top = m_log.Create("top", WS_OVERLAPPEDWINDOW, kBox);
    ASSERT_TRUE(IsWindow(top));
    EXPECT_THAT(m_log.Take(), ElementsAre("top WM_GETMINMAXINFO", "top WM_NCCREATE", "top WM_NCCALCSIZE",
                                  "top WM_CREATE", "top WM_SIZE", "top WM_MOVE"));
}

TEST_F(WindowCreationTest, VisibleChildIsShownAfterItsParentHearsOfIt)
{
    HWND top = m_log.Create("top", WS_OVERLAPPED, kBox);
    // Discards the parent's own creation messages, so the next list begins with the child.
    m_log.Take();
    // The visible style does not show the child at once: creation finishes, the parent is
    // notified, and then the showing and position messages follow.
    m_log.Create("child", WS_CHILD | WS_VISIBLE, RECT { 0, 0, 50, 50 }, top);
    EXPECT_THAT(m_log.Take(), ElementsAre("child WM_NCCREATE", "child WM_NCCALCSIZE", "child WM_CREATE",
                                  "child WM_SIZE", "child WM_MOVE", "top WM_PARENTNOTIFY", "child WM_SHOWWINDOW",
                                  "child WM_WINDOWPOSCHANGING", "child WM_WINDOWPOSCHANGED"));
}

TEST_F(WindowCreationTest, CreateStructCarriesTheParametersAndDefaultProcedureKeepsTheTitle)
{
    int marker = 0;
    std::vector<void*> seen;
    // The handler only looks and gives no answer, so WM_NCCREATE still reaches the default
    // procedure, which stores the title.
    m_log.SetHandler([&](HWND, UINT msg, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        if (msg == WM_NCCREATE || msg == WM_CREATE)
            seen.push_back(reinterpret_cast<CREATESTRUCT*>(lParam)->lpCreateParams);
        return std::nullopt;
    });
    // Calls CreateWindow directly in order to pass a creation parameter; the same pointer must
    // arrive with both WM_NCCREATE and WM_CREATE.
    HWND hwnd = CreateWindow(WindowTestLog::kClass, "Title", WS_POPUP, 1, 2, 30, 40, HWND(), HMENU(), HINSTANCE(), &marker);
    EXPECT_THAT(seen, ElementsAre(&marker, &marker));
    char text[16] = {};
    // The count leaves out the terminating null: five letters, though six bytes are written.
    EXPECT_EQ(GetWindowText(hwnd, text, sizeof text), 5);
    EXPECT_STREQ(text, "Title");
}

// By WM_CREATE the window exists in full, so a refusal tears it down with both destruction
// messages before the caller gets a null handle.
TEST_F(WindowCreationTest, WindowThatAnswersMinusOneToCreateIsDestroyed)
{
    m_log.SetHandler([](HWND, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        return msg == WM_CREATE ? std::optional<LRESULT>(-1) : std::nullopt;
    });
    m_log.Watch({ WM_CREATE, WM_DESTROY, WM_NCDESTROY });
    EXPECT_FALSE(m_log.Create("w", WS_POPUP, kBox));
    EXPECT_THAT(m_log.Take(), ElementsAre("w WM_CREATE", "w WM_DESTROY", "w WM_NCDESTROY"));
}

// The handler gives no refusing answer, so creation has to notice for itself that the window has
// gone once WM_CREATE returns.
TEST_F(WindowCreationTest, WindowDestroyedInsideItsOwnCreateLeavesCreateWindowWithNothing)
{
    HWND created;
    m_log.SetHandler([&](HWND hwnd, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (msg == WM_CREATE) {
            // Saved here because the creation returns null, and the test still needs the handle to
            // show that it is dead.
            created = hwnd;
            DestroyWindow(hwnd);
        }
        return std::nullopt;
    });
    // WM_SIZE is watched to prove that nothing more is sent to the destroyed window, even though
    // it asked to be visible.
    m_log.Watch({ WM_CREATE, WM_DESTROY, WM_NCDESTROY, WM_SIZE });
    EXPECT_FALSE(m_log.Create("w", WS_POPUP | WS_VISIBLE, kBox));
    EXPECT_FALSE(IsWindow(created));
    EXPECT_THAT(m_log.Take(), ElementsAre("w WM_CREATE", "w WM_DESTROY", "w WM_NCDESTROY"));
}

// Refusing this early differs from answering -1 to WM_CREATE: the window never hears WM_CREATE,
// and neither destruction message is sent.
TEST_F(WindowCreationTest, RefusedNonClientCreationEndsWithoutCreate)
{
    m_log.SetHandler([](HWND, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        return msg == WM_NCCREATE ? std::optional<LRESULT>(FALSE) : std::nullopt;
    });
    m_log.Watch({ WM_NCCREATE, WM_CREATE, WM_DESTROY, WM_NCDESTROY });
    EXPECT_FALSE(m_log.Create("w", WS_POPUP, kBox));
    EXPECT_THAT(m_log.Take(), ElementsAre("w WM_NCCREATE"));
}

// Destruction walks the tree twice. WM_DESTROY reaches a parent before its children, so it can
// still use them; WM_NCDESTROY reaches the children first, so the parent's is the last message of
// all.
TEST_F(WindowCreationTest, DestroyGoesDownTheTreeThenFinishesChildrenFirst)
{
    HWND top = m_log.Create("top", WS_OVERLAPPED, kBox);
    HWND first = m_log.Create("first", WS_CHILD, RECT { 0, 0, 10, 10 }, top);
    m_log.Create("grandchild", WS_CHILD, RECT { 0, 0, 5, 5 }, first);
    m_log.Create("second", WS_CHILD, RECT { 0, 0, 10, 10 }, top);
    m_log.Watch({ WM_DESTROY, WM_NCDESTROY });
    EXPECT_TRUE(DestroyWindow(top));
    EXPECT_THAT(m_log.Take(),
        ElementsAre("top WM_DESTROY", "first WM_DESTROY", "grandchild WM_DESTROY", "second WM_DESTROY",
            "grandchild WM_NCDESTROY", "first WM_NCDESTROY", "second WM_NCDESTROY", "top WM_NCDESTROY"));
    EXPECT_FALSE(IsWindow(first));
    // The handle is dead by now, and destroying it again fails instead of doing harm.
    EXPECT_FALSE(DestroyWindow(top));
}

TEST_F(WindowCreationTest, OwnedWindowsGoBeforeTheirOwner)
{
    HWND owner = m_log.Create("owner", WS_OVERLAPPED, kBox);
    // For a popup the parent argument names an owner. GetParent returns that owner as well,
    // although the popup is not a child in the tree.
    HWND popup = m_log.Create("popup", WS_POPUP, kBox, owner);
    EXPECT_EQ(GetParent(popup), owner);
    EXPECT_EQ(GetWindow(popup, GW_OWNER), owner);
    m_log.Watch({ WM_DESTROY });
    DestroyWindow(owner);
    EXPECT_THAT(m_log.Take(), ElementsAre("popup WM_DESTROY", "owner WM_DESTROY"));
}

// With the default position and size, overlapped windows get a place and a size from the system. A
// popup gets zeros for both.
TEST_F(WindowCreationTest, DefaultPlacementCascadesOverlappedWindowsOnly)
{
    auto make = [](DWORD style) {
        // The default value in x and in the width covers the whole pair, so the zeros for y and
        // the height are not used.
        return CreateWindow(WindowTestLog::kClass, "", style, CW_USEDEFAULT, 0, CW_USEDEFAULT, 0, HWND(), HMENU(),
            HINSTANCE(), nullptr);
    };
    HWND a = make(WS_OVERLAPPEDWINDOW);
    HWND b = make(WS_OVERLAPPEDWINDOW);
    HWND popup = make(WS_POPUP);
    RECT ra, rb, rp;
    GetWindowRect(a, &ra);
    GetWindowRect(b, &rb);
    GetWindowRect(popup, &rp);
    // Three quarters of the 800 by 600 screen in each direction.
    EXPECT_EQ(ra.right - ra.left, 600);
    EXPECT_EQ(ra.bottom - ra.top, 450);
    EXPECT_GT(rb.left, ra.left);
    // The second window is shifted by the same distance to the right and down, whatever that
    // distance is.
    EXPECT_EQ(rb.left - ra.left, rb.top - ra.top);
    EXPECT_EQ(rp.left, 0);
    EXPECT_EQ(rp.right, 0);
}

TEST_F(WindowCreationTest, SubclassedProcedureSeesMessagesFirstAndPassesThemOn)
{
    // A window procedure is a plain function pointer, so the lambda cannot capture and uses
    // statics instead. They outlive the test, hence the clearing for repeated runs.
    static std::vector<std::string> order;
    static WNDPROC previous = nullptr;
    order.clear();
    HWND hwnd = m_log.Create("w", WS_POPUP, kBox);
    m_log.Watch({ WM_USER });
    // Adding 1 shows that the result also travels back through the subclass: the log's procedure
    // returns 0 for WM_USER and SendMessage gives 1.
    WNDPROC subclass = [](HWND h, UINT msg, WPARAM w, LPARAM l) -> LRESULT {
        if (msg == WM_USER)
            order.push_back("subclass");
        return CallWindowProc(previous, h, msg, w, l) + 1;
    };
    // Installing the new procedure returns the old one, which must be stored before a message
    // arrives, because the subclass calls it for each one.
    previous = reinterpret_cast<WNDPROC>(SetWindowLong(hwnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(subclass)));
    EXPECT_EQ(GetWindowLong(hwnd, GWL_WNDPROC), reinterpret_cast<LONG_PTR>(subclass));
    EXPECT_EQ(SendMessage(hwnd, WM_USER, 0, 0), 1);
    EXPECT_THAT(order, ElementsAre("subclass"));
    EXPECT_THAT(m_log.Take(), ElementsAre("w WM_USER"));
}

TEST_F(WindowCreationTest, StyleLongIsWritable)
{
    HWND hwnd = m_log.Create("w", WS_POPUP, kBox);
    LONG_PTR style = GetWindowLong(hwnd, GWL_STYLE);
    // Setting returns the value from before the change.
    EXPECT_EQ(SetWindowLong(hwnd, GWL_STYLE, style | 0x0001), style);
    EXPECT_EQ(GetWindowLong(hwnd, GWL_STYLE), style | 0x0001);
}

// Programs choose offsets as if a long took four bytes. A pointer stored at 0 must survive a word
// written at 4, even where pointers are wider than four bytes.
TEST_F(WindowCreationTest, ExtraBytesKeepPointersAtTheProgramsOffsets)
{
    WNDCLASS wc;
    wc.lpfnWndProc = DefWindowProc;
    // Room for a long at 0, a word at 4 and a long at 8, which ends exactly at 12.
    wc.cbWndExtra = 12;
    wc.cbClsExtra = 6;
    wc.lpszClassName = "Extra";
    ASSERT_TRUE(RegisterClass(&wc));
    HWND hwnd = CreateWindow("Extra", "", WS_POPUP, 0, 0, 1, 1, HWND(), HMENU(), HINSTANCE(), nullptr);
    int object = 0;
    SetWindowLong(hwnd, 0, reinterpret_cast<LONG_PTR>(&object));
    SetWindowWord(hwnd, 4, 0x5A5A);
    SetWindowLong(hwnd, 8, -7);
    EXPECT_EQ(reinterpret_cast<int*>(GetWindowLong(hwnd, 0)), &object);
    EXPECT_EQ(GetWindowWord(hwnd, 4), 0x5A5A);
    EXPECT_EQ(GetWindowLong(hwnd, 8), -7);
    // A long at 10 would end at 14, past the 12 extra bytes, so it reads as 0.
    EXPECT_EQ(GetWindowLong(hwnd, 10), 0) << "a long must fit inside the extra bytes";
    // The class bytes are written the other way round, the word at 4 first, so storing the pointer
    // at 0 afterwards must not disturb it.
    SetClassWord(hwnd, 4, 3);
    SetClassLong(hwnd, 0, reinterpret_cast<LONG_PTR>(&object));
    EXPECT_EQ(GetClassWord(hwnd, 4), 3);
    EXPECT_EQ(reinterpret_cast<int*>(GetClassLong(hwnd, 0)), &object);
    EXPECT_EQ(GetClassWord(hwnd, GCW_CBWNDEXTRA), 12);
}

TEST_F(WindowCreationTest, ClassesBelongToTheirModuleUnlessGlobal)
{
    HINSTANCE a = m_desktop.AddMemoryModule("MODA", {});
    HINSTANCE b = m_desktop.AddMemoryModule("MODB", {});
    WNDCLASS wc;
    wc.lpfnWndProc = DefWindowProc;
    wc.hInstance = a;
    wc.lpszClassName = "Local";
    EXPECT_TRUE(RegisterClass(&wc));
    EXPECT_FALSE(RegisterClass(&wc)) << "a second registration in the same module";
    // The structure is reused, so this class is still registered by module a; the global style
    // alone opens it to b.
    wc.lpszClassName = "Shared";
    wc.style = CS_GLOBALCLASS;
    EXPECT_TRUE(RegisterClass(&wc));

    WNDCLASS info;
    // Class names are matched without regard to case, here and in the lookup from module b.
    EXPECT_TRUE(GetClassInfo(a, "LOCAL", &info));
    EXPECT_FALSE(GetClassInfo(b, "Local", &info));
    EXPECT_TRUE(GetClassInfo(b, "shared", &info));
    EXPECT_EQ(info.style, CS_GLOBALCLASS);
    // The local class is as hidden from creation in module b as it is from GetClassInfo.
    EXPECT_FALSE(CreateWindow("Local", "", WS_POPUP, 0, 0, 1, 1, HWND(), HMENU(), b, nullptr));
    HWND hwnd = CreateWindow("Local", "", WS_POPUP, 0, 0, 1, 1, HWND(), HMENU(), a, nullptr);
    EXPECT_TRUE(hwnd);
    // Unregistering is refused as long as a window of the class exists, and succeeds once that
    // window is destroyed.
    EXPECT_FALSE(UnregisterClass("Local", a)) << "a class with windows stays";
    DestroyWindow(hwnd);
    EXPECT_TRUE(UnregisterClass("Local", a));
    EXPECT_FALSE(GetClassInfo(a, "Local", &info));
}

TEST_F(WindowCreationTest, TreeRelationsFollowCreationOrderAndZOrder)
{
    HWND top = m_log.Create("top", WS_OVERLAPPED, kBox);
    HWND first = m_log.Create("first", WS_CHILD, RECT { 0, 0, 10, 10 }, top);
    HWND second = m_log.Create("second", WS_CHILD, RECT { 0, 0, 10, 10 }, top);
    HWND inner = m_log.Create("inner", WS_CHILD, RECT { 0, 0, 5, 5 }, second);
    EXPECT_EQ(GetWindow(top, GW_CHILD), first) << "a new child goes to the bottom";
    EXPECT_EQ(GetWindow(first, GW_HWNDNEXT), second);
    EXPECT_EQ(GetWindow(second, GW_HWNDPREV), first);
    // Asked of a window that is already last among its siblings, this returns the window itself.
    EXPECT_EQ(GetWindow(second, GW_HWNDLAST), second);
    EXPECT_EQ(GetParent(inner), second);
    EXPECT_EQ(GetParent(top), HWND());
    EXPECT_TRUE(IsChild(top, inner));
    EXPECT_FALSE(IsChild(first, inner));
    EXPECT_EQ(GetWindowTask(inner), GetCurrentTask());
    // The same relation read as a window word gives the bare 16-bit handle value of the parent.
    EXPECT_EQ(GetWindowWord(inner, GWW_HWNDPARENT), second.value);

    static std::vector<HWND> visited;
    visited.clear();
    // The enumeration goes below the direct children: inner, a child of second, is listed too.
    EnumChildWindows(top, [](HWND h, LPARAM) -> BOOL { visited.push_back(h); return TRUE; }, 0);
    EXPECT_THAT(visited, ElementsAre(first, second, inner));
}

TEST_F(WindowCreationTest, SetParentMovesAChildUnderAnotherWindow)
{
    HWND a = m_log.Create("a", WS_POPUP, RECT { 0, 0, 100, 100 });
    HWND b = m_log.Create("b", WS_POPUP, RECT { 200, 0, 300, 100 });
    HWND child = m_log.Create("child", WS_CHILD, RECT { 10, 10, 20, 20 }, a);
    EXPECT_EQ(SetParent(child, b), a);
    EXPECT_EQ(GetParent(child), b);
    EXPECT_EQ(GetWindow(b, GW_CHILD), child);
    EXPECT_EQ(GetWindow(a, GW_CHILD), HWND());
    // The child keeps its offset of 10, 10, so under b, whose left edge is at 200, it spans 210 to
    // 220.
    EXPECT_EQ(WindowRectOf(child), (RECT { 210, 10, 220, 20 })) << "the place stays relative to the parent";
    EXPECT_EQ(SetParent(b, child), HWND()) << "a window cannot go under its own child";
}

TEST_F(WindowCreationTest, EnumerationsListTopLevelWindowsByTask)
{
    HWND a = m_log.Create("a", WS_POPUP, RECT { 0, 0, 1, 1 });
    HWND b = m_log.Create("b", WS_POPUP, RECT { 0, 0, 1, 1 });
    m_log.Create("child", WS_CHILD, RECT { 0, 0, 1, 1 }, a);
    static std::vector<HWND> listed;
    listed.clear();
    auto collect = [](HWND h, LPARAM) -> BOOL {
        listed.push_back(h);
        return TRUE;
    };
    EnumWindows(collect, 0);
    // New top-level windows go to the top of the order, so the newest is listed first, the
    // opposite of children. The child of a is not listed.
    EXPECT_THAT(listed, ElementsAre(b, a));
    listed.clear();
    // Both windows belong to the current task, so limiting the list to it changes nothing.
    EnumTaskWindows(GetCurrentTask(), collect, 0);
    EXPECT_THAT(listed, ElementsAre(b, a));
    listed.clear();
    EnumWindows([](HWND h, LPARAM) -> BOOL {
        listed.push_back(h);
        return FALSE;
    }, 0);
    EXPECT_EQ(listed.size(), 1u) << "FALSE stops it";
}

TEST_F(WindowCreationTest, FindWindowLooksAtTopLevelWindowsIgnoringCase)
{
    HWND top = m_log.Create("Main Frame", WS_OVERLAPPED, kBox);
    m_log.Create("Child", WS_CHILD, RECT { 0, 0, 1, 1 }, top);
    EXPECT_EQ(FindWindow("qorlogwindow", nullptr), top);
    EXPECT_EQ(FindWindow(nullptr, "MAIN FRAME"), top);
    // The class and the title both match a window, but it is a child, and children are not
    // searched.
    EXPECT_EQ(FindWindow(WindowTestLog::kClass, "Child"), HWND());
    EXPECT_EQ(FindWindow("NoSuchClass", nullptr), HWND());
}

TEST_F(WindowCreationTest, PropertiesAreKeptByNameUntilRemoved)
{
    HWND hwnd = m_log.Create("w", WS_POPUP, kBox);
    EXPECT_TRUE(SetProp(hwnd, "Owner", HGLOBAL(WORD(0x1234))));
    EXPECT_TRUE(SetProp(hwnd, "Count", HGLOBAL(WORD(3))));
    // Names ignore case when read and when removed, so "OWNER" finds what was stored as "Owner".
    EXPECT_EQ(GetProp(hwnd, "OWNER"), HGLOBAL(WORD(0x1234)));
    static int seen;
    seen = 0;
    // The result is what the callback returned last, so TRUE means the walk was not stopped.
    EXPECT_EQ(EnumProps(hwnd, [](HWND, LPCSTR, HGLOBAL) -> BOOL { ++seen; return TRUE; }), TRUE);
    EXPECT_EQ(seen, 2);
    EXPECT_EQ(RemoveProp(hwnd, "owner"), HGLOBAL(WORD(0x1234)));
    EXPECT_EQ(GetProp(hwnd, "Owner"), HGLOBAL());
    // Removing one property leaves the others in place.
    EXPECT_EQ(GetProp(hwnd, "Count"), HGLOBAL(WORD(3)));
}

// Handles are 16-bit values that start again from low numbers after the top. Some values have
// meanings of their own, such as 0xFFFF for every window and 1 for the bottom of the order, so no
// new window may receive them.
TEST_F(WindowCreationTest, WindowsMadeWhereHandleValuesWrapAroundLeaveOtherProgramsAlone)
{
    // A window of another program with a known title. If a title were sent to a handle that means
    // every window, this window would lose its own.
    HWND peer = m_log.StartPeer();
    SetWindowText(peer, "Peer");
    HWND top = m_log.Create("top", WS_POPUP, kBox);
    HWND below = m_log.Create("below", WS_CHILD, RECT { 0, 0, 10, 10 }, top);
    // Brushes come and go until the desktop's handle values are about to go round.
    for (int i = 0; i < 0x10000; ++i) {
        // Deleting each brush at once uses up handle values without piling up objects.
        HBRUSH brush = CreateSolidBrush(0);
        DeleteObject(brush);
        // Stops just below the top of the range. If values rise one at a time, at most 15 are
        // left, so the 32 windows below are enough to go round.
        if (brush.value >= 0xFFF0)
            break;
    }
    for (int i = 0; i < 32; ++i) {
        SCOPED_TRACE(i);
        // Each new child goes to the bottom, beneath the window called below, so the move that
        // follows has to change the order to succeed.
        HWND hwnd = CreateWindow(WindowTestLog::kClass, "", WS_CHILD, 0, 0, 10, 10, top, HMENU(), HINSTANCE(), nullptr);
        if (!IsWindow(hwnd)) {
            ADD_FAILURE() << "the creation failed";
            continue;
        }
        // A window's handle must not read as "every window" or as a place in the order of windows.
        SetWindowPos(below, hwnd, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        // If the handle were read as a position such as the bottom, the window would not land
        // directly beneath the new one.
        EXPECT_EQ(GetWindow(hwnd, GW_HWNDNEXT), below) << hwnd.value;
    }
    char title[16] = {};
    GetWindowText(peer, title, sizeof title);
    EXPECT_STREQ(title, "Peer") << "another program's window keeps its title";
}

} // namespace
