/*
 * String tables are compiled here into blocks of sixteen consecutive ids, each block one resource
 * of type 6 numbered id / 16 + 1. Within a block every id has a slot that starts with a length
 * byte, zero when the id is absent, so a string's place alone tells its id. The tests compare
 * whole images, then the escapes, then the messages for bad tables.
 */
#include "ScriptTestSupport.h"

#include <gtest/gtest.h>

namespace {

using rescomp::test::Bytes;
using rescomp::test::Compile;
using rescomp::test::CompileError;

TEST(StringTableTest, BlocksOfSixteenWithLengthBytes)
{
    // The ids are out of order on purpose, since the output must be sorted. Block 1 holds 16
    // length bytes plus 3 and 7 characters, 26 or 0x1A; block 2 holds 16 plus 8, 0x18. The doubled
    // quotes give one quote, and the comma after an id may be left out.
    const Bytes res = Compile(R"(
STRINGTABLE
BEGIN
16, "Say ""hi"""
1, "One"
15 "Tab\tEnd"
END
)");
    const Bytes expected = {
        // block 1: ids 0 to 15
        0xFF, 0x06, 0x00, 0xFF, 0x01, 0x00, 0x30, 0x10, 0x1A, 0x00, 0x00, 0x00, //
        0x00, // 0 absent
        0x03, 'O', 'n', 'e', // 1
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, // 2 to 14 absent
        0x07, 'T', 'a', 'b', '\t', 'E', 'n', 'd', // 15
        // block 2: ids 16 to 31
        0xFF, 0x06, 0x00, 0xFF, 0x02, 0x00, 0x30, 0x10, 0x18, 0x00, 0x00, 0x00, //
        0x08, 'S', 'a', 'y', ' ', '"', 'h', 'i', '"', // 16
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, // 17 to 31 absent
    };
    EXPECT_EQ(res, expected);
}

TEST(StringTableTest, SeveralTablesShareBlocksAndFollowOtherResources)
{
    // Both tables fall in block 1, which is written once, after the RCDATA, although the first
    // table precedes it in the script.
    const Bytes res = Compile("STRINGTABLE BEGIN 2, \"b\" END\n5 RCDATA BEGIN 1 END\nSTRINGTABLE { 3 \"c\" }");
    const Bytes expected = {
        0xFF, 0x0A, 0x00, 0xFF, 0x05, 0x00, 0x30, 0x10, 0x02, 0x00, 0x00, 0x00, 0x01, 0x00, //
        0xFF, 0x06, 0x00, 0xFF, 0x01, 0x00, 0x30, 0x10, 0x12, 0x00, 0x00, 0x00, //
        0, 0, 1, 'b', 1, 'c', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, //
    };
    EXPECT_EQ(res, expected);
}

TEST(StringTableTest, EscapesAreResolved)
{
    // The raw literal passes the backslashes to the compiler unchanged; \x41 and octal \101 both
    // give 'A'.
    const Bytes res = Compile(R"(STRINGTABLE BEGIN 0, "a\nb\\c\x41\101\"" END)");
    ASSERT_GE(res.size(), 22u);
    EXPECT_EQ(Bytes(res.begin() + 12, res.begin() + 22), (Bytes { 8, 'a', '\n', 'b', '\\', 'c', 'A', 'A', '"', 0 }));
}

TEST(StringTableTest, Errors)
{
    EXPECT_EQ(
        CompileError("STRINGTABLE\nBEGIN\n 1, \"a\"\n 1, \"b\"\nEND"), "/virtual/test.rc:4: string 1 is defined twice");
    // A length byte can count no further than 255, so 256 characters is the first length refused.
    EXPECT_EQ(CompileError("STRINGTABLE\nBEGIN\n 1, \"" + std::string(256, 'x') + "\"\nEND"),
        "/virtual/test.rc:3: string 1 is longer than 255 characters");
    EXPECT_EQ(CompileError("STRINGTABLE\nBEGIN\n 1, \"a\"\n"), "/virtual/test.rc:3: STRINGTABLE not closed by END");
    EXPECT_EQ(CompileError("STRINGTABLE\nBEGIN\n 1, \"abc\nEND"), "/virtual/test.rc:3: string not closed on its line");
}

} // namespace
