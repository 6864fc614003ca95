/*
 * Compiles MENU scripts and compares the item bytes and error texts. The layout has no item
 * counts: MF_END on the last item of each level tells a reader where that level stops.
 */
#include "ScriptTestSupport.h"

#include <gtest/gtest.h>

namespace {

using rescomp::test::Bytes;
using rescomp::test::Compile;
using rescomp::test::CompileError;

TEST(MenuTest, TemplateMatchesTheDocumentedLayout)
{
    const Bytes res = Compile(R"(
Main MENU DISCARDABLE
BEGIN
POPUP "&File"
BEGIN
    MENUITEM "&Open", 100
    MENUITEM SEPARATOR
    MENUITEM "E&xit", 101, GRAYED CHECKED
END
MENUITEM "&Help", 200, HELP
END
)");
    // The length 0x2F is 4 + 8 + 10 + 5 + 10 + 10 = 47. A popup has no id word, so its text
    // follows the flags directly. GRAYED and CHECKED need no comma between them.
    const Bytes expected = {
        0xFF, 0x04, 0x00, 'M', 'A', 'I', 'N', 0, 0x30, 0x10, 0x2F, 0x00, 0x00, 0x00, //
        0x00, 0x00, 0x00, 0x00, // version and header size
        0x10, 0x00, '&', 'F', 'i', 'l', 'e', 0, // MF_POPUP
        0x00, 0x00, 0x64, 0x00, '&', 'O', 'p', 'e', 'n', 0, // 100
        0x00, 0x00, 0x00, 0x00, 0, // separator
        0x89, 0x00, 0x65, 0x00, 'E', '&', 'x', 'i', 't', 0, // MF_END | MF_CHECKED | MF_GRAYED, 101
        0x80, 0x40, 0xC8, 0x00, '&', 'H', 'e', 'l', 'p', 0, // MF_HELP | MF_END, 200
    };
    EXPECT_EQ(res, expected);
}

TEST(MenuTest, NestedPopupsEndEachLevel)
{
    const Bytes res = Compile(R"(1 MENU {
POPUP "A", INACTIVE {
    POPUP "B" { MENUITEM "C", 1, MENUBREAK }
}
})");
    // A is the last item of the root, B of A, and C of B, so all three carry MF_END (0x80).
    const Bytes expected = {
        0, 0, 0, 0, //
        0x92, 0x00, 'A', 0, // MF_POPUP | MF_DISABLED | MF_END
        0x90, 0x00, 'B', 0, // MF_POPUP | MF_END
        0xC0, 0x00, 0x01, 0x00, 'C', 0, // MF_MENUBREAK | MF_END
    };
    EXPECT_EQ(rescomp::test::DataOfFirstNumbered(res), expected);
}

TEST(MenuTest, Errors)
{
    EXPECT_EQ(CompileError("1 MENU\nBEGIN\n POPUP \"a\"\n BEGIN\n END\nEND"),
        "/virtual/test.rc:5: a pop-up menu needs at least one item");
    EXPECT_EQ(CompileError("1 MENU\nBEGIN\n MENUITEM \"a\"\nEND"), "/virtual/test.rc:4: expected ',' but found 'END'");
    EXPECT_EQ(
        CompileError("1 MENU\nBEGIN\n ITEM \"a\", 1\nEND"), "/virtual/test.rc:3: expected POPUP, MENUITEM or END");
}

} // namespace
