// What the compiler writes, read back through the platform's resource calls.

#include "ScriptTestSupport.h"

#include "platform/Resources.h"
#include "platform/testing/TestDesktop.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using rescomp::test::Bytes;

TEST(RoundTripTest, StringsAndDialogsAreFoundAndRead)
{
    // Id 580 is 36 * 16 + 4, so it and 582 share one block of sixteen, where 581 is an empty slot.
    // LoadString's count leaves out the terminating zero, hence 2 for "-1" and 0 for the gap.
    const Bytes res = rescomp::test::Compile(R"(
#define IDS_FIRST 580
STRINGTABLE BEGIN IDS_FIRST, "-1" IDS_FIRST + 2, "driver.drv" END
Hotkey DIALOG 0, 0, 10, 10
STYLE WS_POPUP
BEGIN
CONTROL "Alt", 793, "Swi", 0, 0, 0, 5, 5
END
)");
    platform::testing::TestDesktop desktop;
    const HINSTANCE module = desktop.AddMemoryModule("MIXER.EXE", res);

    char text[32];
    EXPECT_EQ(LoadString(module, 580, text, sizeof(text)), 2);
    EXPECT_STREQ(text, "-1");
    EXPECT_EQ(LoadString(module, 582, text, sizeof(text)), 10);
    EXPECT_STREQ(text, "driver.drv");
    EXPECT_EQ(LoadString(module, 581, text, sizeof(text)), 0);

    const HRSRC found = FindResource(module, "HOTKEY", RT_DIALOG);
    ASSERT_TRUE(found);
    const HGLOBAL loaded = LoadResource(module, found);
    const auto* dialog = static_cast<const uint8_t*>(LockResource(loaded));
    ASSERT_NE(dialog, nullptr);
    // The sum is the dialog header with three empty strings (16), the control's position, id and
    // style (14), "Swi" and "Alt" with their zeros (4 each), and one closing byte.
    ASSERT_EQ(SizeofResource(module, found), 16u + 14u + 4u + 4u + 1u);
    EXPECT_EQ(dialog[4], 1); // one item
    // Comparing four bytes includes the terminating zero, so a longer class name would fail.
    EXPECT_EQ(std::memcmp(dialog + 16 + 14, "Swi", 4), 0);
    EXPECT_FALSE(UnlockResource(loaded));
    EXPECT_FALSE(FreeResource(loaded));
}

} // namespace
