/*
 * Compiles DIALOG scripts and checks the template bytes: the dialog header, the items behind it,
 * the default styles and the error texts. The smaller tests use STYLE 0 and leave out the caption
 * and font, which makes the header a fixed 16 bytes, so items can be found by offset. Tests that
 * use DataOfFirstNumbered look at the resource's data alone, without its type, name and length.
 */
#include "ScriptTestSupport.h"

#include <gtest/gtest.h>

namespace {

using rescomp::test::Bytes;
using rescomp::test::Compile;
using rescomp::test::CompileError;
using rescomp::test::DataOfFirstNumbered;

TEST(DialogTest, TemplateMatchesTheDocumentedLayout)
{
    const Bytes res = Compile(R"(
ABOUT DIALOG 10, 20, 200, 100
STYLE WS_POPUP | WS_CAPTION | DS_MODALFRAME
CAPTION "About"
FONT 8, "Helv"
BEGIN
LTEXT "Hi", 101, 5, 6, 50, 8
DEFPUSHBUTTON "OK", IDOK, 70, 80, 40, 14
CONTROL "", 300, "Bitmap Button", WS_TABSTOP, 1, 2, 3, 4
END
)");
    // The 96 bytes are 28 for the dialog header with caption and font, 19 for each of the first
    // two items and 30 for the CONTROL, whose class is spelled out. Known classes take a single
    // byte instead, such as 0x82 for STATIC. DS_SETFONT is in the style although the script does
    // not name it: the FONT statement adds it.
    const Bytes expected = {
        0xFF, 0x05, 0x00, // type RT_DIALOG
        'A', 'B', 'O', 'U', 'T', 0, // name
        0x30, 0x10, // moveable, pure, discardable
        0x60, 0x00, 0x00, 0x00, // 96 bytes follow
        0xC0, 0x00, 0xC0, 0x80, // WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT
        0x03, // three items
        0x0A, 0x00, 0x14, 0x00, 0xC8, 0x00, 0x64, 0x00, // x 10, y 20, cx 200, cy 100
        0x00, // no menu
        0x00, // no class
        'A', 'b', 'o', 'u', 't', 0, // caption
        0x08, 0x00, 'H', 'e', 'l', 'v', 0, // 8 point "Helv"
        // LTEXT: x 5, y 6, cx 50, cy 8, id 101, WS_CHILD | WS_VISIBLE | WS_GROUP | SS_LEFT, STATIC
        0x05, 0x00, 0x06, 0x00, 0x32, 0x00, 0x08, 0x00, 0x65, 0x00, 0x00, 0x00, 0x02, 0x50, 0x82, 'H', 'i', 0, 0x00, //
        // DEFPUSHBUTTON: x 70, y 80, cx 40, cy 14, id 1, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON
        0x46, 0x00, 0x50, 0x00, 0x28, 0x00, 0x0E, 0x00, 0x01, 0x00, 0x01, 0x00, 0x01, 0x50, 0x80, 'O', 'K', 0, 0x00, //
        // CONTROL: x 1, y 2, cx 3, cy 4, id 300, WS_CHILD | WS_VISIBLE | WS_TABSTOP, class by name, empty text
        0x01, 0x00, 0x02, 0x00, 0x03, 0x00, 0x04, 0x00, 0x2C, 0x01, 0x00, 0x00, 0x01, 0x50, //
        'B', 'i', 't', 'm', 'a', 'p', ' ', 'B', 'u', 't', 't', 'o', 'n', 0, 0, 0x00, //
    };
    EXPECT_EQ(res, expected);
}

TEST(DialogTest, WithoutStyleAPopupWithBorderAndSystemMenuGetsACaptionBar)
{
    const Bytes plain = DataOfFirstNumbered(Compile("1 DIALOG 0, 0, 10, 10\nBEGIN\nEND"));
    const Bytes captioned = DataOfFirstNumbered(Compile("1 DIALOG 0, 0, 10, 10\nCAPTION \"X\"\nBEGIN\nEND"));
    ASSERT_GE(plain.size(), 4u);
    ASSERT_GE(captioned.size(), 4u);
    // 0x80880000 is WS_POPUP | WS_BORDER | WS_SYSMENU. The CAPTION statement raises the border bit
    // 0x00800000 to the full WS_CAPTION, 0x00C00000, which gives 0x80C80000 below.
    EXPECT_EQ(Bytes(plain.begin(), plain.begin() + 4), (Bytes { 0x00, 0x00, 0x88, 0x80 }));
    EXPECT_EQ(Bytes(captioned.begin(), captioned.begin() + 4), (Bytes { 0x00, 0x00, 0xC8, 0x80 }));
}

TEST(DialogTest, MenuAndClassNamesAreWritten)
{
    const Bytes data
        = DataOfFirstNumbered(Compile("1 DIALOG 0, 0, 1, 1\nSTYLE 0\nMENU main\nCLASS \"MyDlgClass\"\nBEGIN\nEND"));
    // The menu name is stored in capitals, the class name as written. The style is 0, so no font
    // fields follow the caption.
    const Bytes expected = {
        0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, //
        'M', 'A', 'I', 'N', 0, //
        'M', 'y', 'D', 'l', 'g', 'C', 'l', 'a', 's', 's', 0, //
        0, // caption
    };
    EXPECT_EQ(data, expected);
}

TEST(DialogTest, NumberedMenuIsAnOrdinal)
{
    const Bytes data = DataOfFirstNumbered(Compile("1 DIALOG 0, 0, 1, 1\nSTYLE 0\nMENU 7\nBEGIN\nEND"));
    // 0xFF marks a number, here 7 as a word, in the place of the menu name. The two zeros after it
    // are the empty class and caption.
    const Bytes expected = { 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0xFF, 7, 0, 0, 0 };
    EXPECT_EQ(data, expected);
}

// One control statement with the class byte and the complete style expected for it.
struct ControlCase {
    const char* statement;
    uint8_t classByte;
    uint32_t style;
};

// Runs the check below once for each ControlCase, so a failing statement does not hide the others.
class ControlDefaultsTest : public ::testing::TestWithParam<ControlCase> { };

// Each control statement's class and default style, with WS_CHILD | WS_VISIBLE (0x50000000).
TEST_P(ControlDefaultsTest, ClassAndStyle)
{
    const ControlCase& control = GetParam();
    const std::string script = std::string("1 DIALOG 0, 0, 9, 9\nSTYLE 0\nBEGIN\n") + control.statement + "\nEND";
    const Bytes data = DataOfFirstNumbered(Compile(script));
    // 4 bytes of style, 1 of item count, 8 of coordinates and 3 empty strings.
    constexpr size_t kFirstItem = 16; // the header with empty menu, class and caption
    // An item starts with x, y, cx, cy and id as words (10 bytes), then the style (4) and the
    // class byte (1), so 15 bytes must be there before they are read.
    ASSERT_GE(data.size(), kFirstItem + 15);
    // The top byte is widened to unsigned before its shift, because a value of 0x80 or more would
    // reach the sign bit of an int.
    const uint32_t style = data[kFirstItem + 10] | (data[kFirstItem + 11] << 8) | (data[kFirstItem + 12] << 16)
        | (static_cast<uint32_t>(data[kFirstItem + 13]) << 24);
    EXPECT_EQ(style, control.style) << control.statement;
    EXPECT_EQ(data[kFirstItem + 14], control.classByte) << control.statement;
}

// The options at the end of a statement modify its default style: LTEXT starts at 0x50020000, NOT
// WS_VISIBLE takes away 0x10000000 and WS_BORDER adds 0x00800000, giving 0x40820000. CONTROL has
// no defaults beyond WS_CHILD | WS_VISIBLE, and its class may be quoted or bare, in any case.
INSTANTIATE_TEST_SUITE_P(Statements, ControlDefaultsTest,
    ::testing::Values(ControlCase { "LTEXT \"a\", 1, 0, 0, 1, 1", 0x82, 0x50020000 },
        ControlCase { "RTEXT \"a\", 1, 0, 0, 1, 1", 0x82, 0x50020002 },
        ControlCase { "CTEXT \"a\", 1, 0, 0, 1, 1", 0x82, 0x50020001 },
        ControlCase { "PUSHBUTTON \"a\", 1, 0, 0, 1, 1", 0x80, 0x50010000 },
        ControlCase { "DEFPUSHBUTTON \"a\", 1, 0, 0, 1, 1", 0x80, 0x50010001 },
        ControlCase { "CHECKBOX \"a\", 1, 0, 0, 1, 1", 0x80, 0x50010002 },
        ControlCase { "AUTOCHECKBOX \"a\", 1, 0, 0, 1, 1", 0x80, 0x50010003 },
        ControlCase { "RADIOBUTTON \"a\", 1, 0, 0, 1, 1", 0x80, 0x50010004 },
        ControlCase { "AUTORADIOBUTTON \"a\", 1, 0, 0, 1, 1", 0x80, 0x50010009 },
        ControlCase { "GROUPBOX \"a\", 1, 0, 0, 1, 1", 0x80, 0x50000007 },
        ControlCase { "EDITTEXT 1, 0, 0, 1, 1", 0x81, 0x50810000 },
        ControlCase { "LISTBOX 1, 0, 0, 1, 1", 0x83, 0x50A00001 },
        ControlCase { "COMBOBOX 1, 0, 0, 1, 1", 0x85, 0x50010001 },
        ControlCase { "SCROLLBAR 1, 0, 0, 1, 1", 0x84, 0x50000000 },
        ControlCase { "ICON \"APP\", 1, 0, 0", 0x82, 0x50000003 },
        ControlCase { "EDITTEXT 1, 0, 0, 1, 1, ES_AUTOHSCROLL", 0x81, 0x50810080 },
        ControlCase { "PUSHBUTTON \"a\", 1, 0, 0, 1, 1, NOT WS_TABSTOP", 0x80, 0x50000000 },
        ControlCase { "LTEXT \"a\", 1, 0, 0, 1, 1, NOT WS_VISIBLE | WS_BORDER", 0x82, 0x40820000 },
        ControlCase { "CONTROL \"a\", 1, \"button\", BS_AUTOCHECKBOX, 0, 0, 1, 1", 0x80, 0x50000003 },
        ControlCase { "CONTROL \"a\", 1, EDIT, 0, 0, 0, 1, 1", 0x81, 0x50000000 }));

TEST(DialogTest, IconControlNamedByNumberIsAnOrdinal)
{
    const Bytes data = DataOfFirstNumbered(Compile("1 DIALOG 0, 0, 9, 9\nSTYLE 0\nBEGIN\nICON 5, 10, 1, 2\nEND"));
    // ICON may leave out its size, so cx and cy are 0. The text field holds 0xFF and the number 5
    // as a word, and the last byte is the usual closing zero.
    const Bytes item = { 1, 0, 2, 0, 0, 0, 0, 0, 10, 0, 0x03, 0x00, 0x00, 0x50, 0x82, 0xFF, 5, 0, 0 };
    ASSERT_EQ(data.size(), 16 + item.size());
    EXPECT_EQ(Bytes(data.begin() + 16, data.end()), item);
}

TEST(DialogTest, NegativeAndDefaultCoordinatesAreWords)
{
    const Bytes data = DataOfFirstNumbered(Compile("1 DIALOG 0x8000, -1, 0x8000, 65535\nSTYLE 0\nBEGIN\nEND"));
    ASSERT_GE(data.size(), 13u);
    // The coordinates start at offset 5, after the style and the item count. -1 and 65535 give the
    // same word, 0xFFFF.
    EXPECT_EQ(Bytes(data.begin() + 5, data.begin() + 13), (Bytes { 0x00, 0x80, 0xFF, 0xFF, 0x00, 0x80, 0xFF, 0xFF }));
}

TEST(DialogTest, ErrorsNameTheLine)
{
    EXPECT_EQ(CompileError("1 DIALOG 0, 0, 10\nBEGIN\nEND"), "/virtual/test.rc:2: expected ',' but found 'BEGIN'");
    EXPECT_EQ(CompileError("1 DIALOG 0, 0, 1, 1\nBEGIN\n  LTEXT \"a\", 70000, 0, 0, 1, 1\nEND"),
        "/virtual/test.rc:3: control id 70000 does not fit 16 bits");
    EXPECT_EQ(CompileError("1 DIALOG 0, 0, 1, 1\nBEGIN\n  BUTTON \"a\", 1, 0, 0, 1, 1\nEND"),
        "/virtual/test.rc:3: expected a control statement or END but found 'BUTTON'");
    EXPECT_EQ(CompileError("1 DIALOG 0, 0, 1, 1\nBEGIN\n  LTEXT \"a\", 1, 0, 0, 1, 1\n"),
        "/virtual/test.rc:3: DIALOG not closed by END");
}

// The template stores the item count in one byte, so 255 is the largest it can hold.
TEST(DialogTest, AtMost255Controls)
{
    std::string script = "1 DIALOG 0, 0, 1, 1\nBEGIN\n";
    for (int i = 0; i < 256; ++i)
        script += "LTEXT \"a\", 1, 0, 0, 1, 1\n";
    script += "END\n";
    EXPECT_EQ(CompileError(script), "/virtual/test.rc:258: a dialog holds at most 255 controls");
}

} // namespace
