// Accelerator tables: character entries matched on WM_CHAR (and WM_SYSCHAR with Alt), virtual-key
// entries matched on key-downs with exactly their Shift, Ctrl and Alt.

#include "MenuTestFrame.h"
#include "platform/Input.h"
#include "platform/testing/TestDesktop.h"

#include <gtest/gtest.h>

#include <array>

using namespace platform::testing;

namespace {

// Bit 29 of a key message's lParam is set while Alt is down.
constexpr LPARAM kAlt = LPARAM(1) << 29;

// One message and its expected outcome. Whether the key is taken and what is sent are kept apart,
// because a grayed item's key is taken without a command.
struct AccelCase {
    const char* name;
    UINT message;
    WPARAM key;
    LPARAM data;
    std::vector<int> held; // virtual keys down
    bool matches;
    MenuNote sent; // WM_NULL when nothing is sent
};

class AcceleratorTest : public ::testing::TestWithParam<AccelCase> {
protected:
    // Replaces the whole key state, so keys not listed count as up. The high bit, 0x80, marks a
    // key as down.
    static void Hold(const std::vector<int>& keys)
    {
        std::array<BYTE, 256> state {};
        for (int key : keys)
            state[static_cast<size_t>(key)] = 0x80;
        SetKeyboardState(state.data());
    }

    // The desktop is declared first so that it exists before the frame's windows and outlives
    // them.
    TestDesktop m_desktop;
    MenuTestFrame m_frame;
};

TEST_P(AcceleratorTest, TranslatesTheMessage)
{
    const AccelCase& c = GetParam();
    HACCEL table = LoadAccelerators(m_frame.Lib(), "MAINKEYS");
    ASSERT_TRUE(table);
    // Held modifiers are looked up in the key state and are not part of a key-down message, so
    // they are set before translating.
    Hold(c.held);
    MSG msg { m_frame.Frame(), c.message, c.key, c.data, 0, POINT {} };
    EXPECT_EQ(TranslateAccelerator(m_frame.Frame(), table, &msg) != 0, c.matches);
    std::vector<MenuNote> notes = m_frame.Take();
    // Translating may send WM_INITMENU so that the program can update its menu first. These cases
    // are about the command, so those notes are dropped.
    std::erase_if(notes, [](const MenuNote& n) { return n.message == WM_INITMENU; });
    if (c.sent.message == WM_NULL)
        EXPECT_TRUE(notes.empty());
    else
        EXPECT_EQ(notes, std::vector<MenuNote> { c.sent });
}

// Its WM_NULL makes the test demand that no note at all is left.
const MenuNote kNothing { WM_NULL, 0, 0 };

// In the first case 0x0F is the character Ctrl+O types, O being the 15th letter. A command carries
// its id in wParam, and MAKELPARAM(0, 1) means no control window and a notification code of 1, the
// mark of an accelerator. Several cases differ from a matching one in a single point, such as
// letter case, an extra Shift or a key-up, to show that this point alone prevents the match.
INSTANTIATE_TEST_SUITE_P(Entries, AcceleratorTest,
    ::testing::Values(
        AccelCase { "CtrlLetterCharacter", WM_CHAR, 0x0F, 0, {}, true, { WM_COMMAND, 101, MAKELPARAM(0, 1) } },
        AccelCase { "PlainCharacter", WM_CHAR, 'p', 0, {}, true, { WM_COMMAND, 300, MAKELPARAM(0, 1) } },
        AccelCase { "CharacterCaseCounts", WM_CHAR, 'P', 0, {}, false, kNothing },
        AccelCase { "AltCharacter", WM_SYSCHAR, 'P', kAlt, { VK_MENU }, true, { WM_COMMAND, 301, MAKELPARAM(0, 1) } },
        AccelCase { "CharacterNotFromKeyDown", WM_KEYDOWN, 'P', 0, {}, false, kNothing },
        AccelCase { "VirtualKey", WM_KEYDOWN, VK_F1, 0, {}, true, { WM_COMMAND, 400, MAKELPARAM(0, 1) } },
        AccelCase { "VirtualKeyWithExtraShift", WM_KEYDOWN, VK_F1, 0, { VK_SHIFT }, false, kNothing },
        AccelCase { "VirtualKeyNotFromKeyUp", WM_KEYUP, VK_F1, 0, {}, false, kNothing },
        AccelCase { "CtrlShiftVirtualKey", WM_KEYDOWN, VK_F5, 0, { VK_SHIFT, VK_CONTROL }, true,
            { WM_COMMAND, 210, MAKELPARAM(0, 1) } },
        AccelCase { "CtrlShiftNeedsBoth", WM_KEYDOWN, VK_F5, 0, { VK_CONTROL }, false, kNothing },
        // Save is grayed in the frame's menu: the key is taken, the command not sent.
        AccelCase { "GrayedMenuItem", WM_KEYDOWN, VK_DELETE, 0, { VK_SHIFT }, true, kNothing }),
    [](const ::testing::TestParamInfo<AccelCase>& info) { return std::string(info.param.name); });

// A table built in code goes through the same translation as one from a resource, and a name not
// found gives a null handle.
TEST(AcceleratorTableTest, MissingResourceGivesNoTableAndCreatedTablesWork)
{
    TestDesktop desktop;
    MenuTestFrame frame;
    EXPECT_FALSE(LoadAccelerators(frame.Lib(), "NOSUCHKEYS"));
    ACCEL entries[] = { { FVIRTKEY | FCONTROL, 'N', 100 } };
    HACCEL table = CreateAcceleratorTable(entries, 1);
    ASSERT_TRUE(table);
    BYTE state[256] {};
    // The entry asks for Ctrl, which the message itself does not carry.
    state[VK_CONTROL] = 0x80;
    SetKeyboardState(state);
    MSG msg { frame.Frame(), WM_KEYDOWN, 'N', 0, 0, POINT {} };
    EXPECT_TRUE(TranslateAccelerator(frame.Frame(), table, &msg));
    EXPECT_TRUE(DestroyAcceleratorTable(table));
    // The same message and key state matched a moment ago, so only the destroyed table can account
    // for the refusal.
    EXPECT_FALSE(TranslateAccelerator(frame.Frame(), table, &msg));
}

TEST(AcceleratorTableTest, AModulesTableIsLoadedOnceAndGoesWithTheModule)
{
    TestDesktop desktop;
    HWND window = CreateWindow("STATIC", "", WS_POPUP, 0, 0, 10, 10, HWND(), HMENU(), HINSTANCE(), nullptr);
    MSG play { window, WM_CHAR, 'p', 0, 0, POINT {} };
    // The second round shows that freeing the library leaves nothing behind that would hinder a
    // new load.
    for (int load = 0; load < 2; ++load) {
        SCOPED_TRACE(load);
        HINSTANCE lib = LoadLibrary("TESTMENU");
        // Values below 32 are LoadLibrary's error codes.
        ASSERT_GE(lib.value, 32);
        const HACCEL table = LoadAccelerators(lib, "MAINKEYS");
        ASSERT_TRUE(table);
        // The name differs in case only, as resource names are matched without regard to it.
        EXPECT_EQ(LoadAccelerators(lib, "mainkeys"), table) << "a further load gives the same table";
        EXPECT_TRUE(TranslateAccelerator(window, table, &play));
        FreeLibrary(lib);
        EXPECT_FALSE(TranslateAccelerator(window, table, &play)) << "the table went with its library";
    }
    DestroyWindow(window);
}

} // namespace
