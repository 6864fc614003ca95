/*
 * These tests compile short resource scripts held as text and compare either the whole result,
 * byte by byte, or the full error message with its file and line. Raw number-and-string data, the
 * header's memory flags, names and types, and file-based resources each get a passing case, and
 * the table of bad scripts covers the refusals. A ScratchDir is needed just where a script names a
 * file that must exist; the other scripts carry the default virtual path, which is why that path
 * appears in the expected messages.
 */
#include "ScriptTestSupport.h"

#include <gtest/gtest.h>

namespace {

using rescomp::test::Bytes;
using rescomp::test::Compile;
using rescomp::test::CompileError;
using rescomp::test::DataOfFirstNumbered;
using rescomp::test::ScratchDir;

TEST(ResourceScriptParserTest, RawDataIsWordsDwordsAndStrings)
{
    // A plain number becomes a little-endian word, so -1 gives FF FF, and the L suffix makes it a
    // dword. Strings get no terminator of their own: "ab" adds two bytes, and the zero after 'c'
    // comes from the written \0. The comma before END is accepted.
    const Bytes data = DataOfFirstNumbered(Compile("1 RCDATA\nBEGIN\n 1, -1, 0x12345678L, \"ab\", \"c\\0\",\nEND"));
    EXPECT_EQ(data, (Bytes { 1, 0, 0xFF, 0xFF, 0x78, 0x56, 0x34, 0x12, 'a', 'b', 'c', 0 }));
}

TEST(ResourceScriptParserTest, MemoryOptionsSetTheFlags)
{
    // The two bytes form one flag word, low byte first, 0x1030 by default. PRELOAD adds 0x40,
    // FIXED clears 0x1010 and IMPURE clears 0x20. Options apply in order, so DISCARDABLE after
    // FIXED restores 0x1010, and LOADONCALL cancels an earlier PRELOAD.
    struct Case {
        const char* options;
        uint8_t low;
        uint8_t high;
    };
    const Case cases[] = {
        { "", 0x30, 0x10 },
        { "PRELOAD", 0x70, 0x10 },
        { "FIXED", 0x20, 0x00 },
        { "FIXED IMPURE", 0x00, 0x00 },
        { "FIXED DISCARDABLE", 0x30, 0x10 },
        { "PRELOAD LOADONCALL MOVEABLE PURE", 0x30, 0x10 },
    };
    for (const Case& c : cases) {
        // A numbered type and a numbered name take three bytes each, which puts the flags at
        // offsets 6 and 7.
        const Bytes res = Compile(std::string("1 RCDATA ") + c.options + " BEGIN 1 END");
        ASSERT_GE(res.size(), 8u);
        EXPECT_EQ(res[6], c.low) << c.options;
        EXPECT_EQ(res[7], c.high) << c.options;
    }
}

TEST(ResourceScriptParserTest, UserTypesByNameOrNumberFromDataOrFile)
{
    ScratchDir dir;
    dir.Write("blob.bin", std::string("\x01\x02\x03", 3));
    // The script gives the name first, but the header stores the type first. Text is upper-cased
    // and ends in a zero; a number is 0xFF and a word, so 300 becomes FF 2C 01. The second header
    // follows the first resource's data with no padding.
    const Bytes res = Compile("Tune Song BEGIN 1 END\n2 300 \"blob.bin\"", dir.Path() / "app.rc");
    const Bytes expected = {
        'S', 'O', 'N', 'G', 0, 'T', 'U', 'N', 'E', 0, 0x30, 0x10, 0x02, 0x00, 0x00, 0x00, 1, 0, //
        0xFF, 0x2C, 0x01, 0xFF, 0x02, 0x00, 0x30, 0x10, 0x03, 0x00, 0x00, 0x00, 1, 2, 3, //
    };
    EXPECT_EQ(res, expected);
}

TEST(ResourceScriptParserTest, EmptyScriptGivesNoResources)
{
    EXPECT_TRUE(Compile("// nothing\n").empty());
}

TEST(ResourceScriptParserTest, Errors)
{
    struct Case {
        const char* script;
        const char* error;
    };
    // Each message carries the line where the fault shows: a duplicate is reported at its second
    // definition, and unclosed data at the last line reached. Names that differ just in case count
    // as duplicates.
    const Case cases[] = {
        { "1 RCDATA BEGIN 1 END\n1 RCDATA BEGIN 2 END", "/virtual/test.rc:2: resource 1 of type 10 is defined twice" },
        { "a RCDATA BEGIN 1 END\nA RCDATA BEGIN 2 END",
            "/virtual/test.rc:2: resource \"A\" of type 10 is defined twice" },
        { "1 RCDATA BEGIN 70000 END",
            "/virtual/test.rc:1: value 70000 does not fit a word; write it with an L suffix" },
        { "1 RCDATA BEGIN 1 2 END", "/virtual/test.rc:1: expected ',' or END in the data" },
        { "1 RCDATA\nBEGIN\n1,", "/virtual/test.rc:3: data not closed by END" },
        { "70000 RCDATA BEGIN 1 END", "/virtual/test.rc:1: a resource name 70000 does not fit 16 bits" },
        { "1", "/virtual/test.rc:1: expected a resource type after the name 1" },
        { ", RCDATA", "/virtual/test.rc:1: expected a resource name but found ','" },
        { "1 0 BEGIN END", "/virtual/test.rc:1: resource type 0 is not allowed" },
        { "\n1 BITMAP \"none.bmp\"", "/virtual/test.rc:2: cannot find file \"none.bmp\"" },
        { "1 BITMAP none.bmp", "/virtual/test.rc:1: expected a file name in quotes but found 'none'" },
        { "1 RCDATA BEGIN 1 + END", "/virtual/test.rc:1: unknown name 'END' in an expression" },
        { "1 RCDATA BEGIN (1 END", "/virtual/test.rc:1: expected ')' but found 'END'" },
        { "1 RCDATA BEGIN 0x END", "/virtual/test.rc:1: hexadecimal number without digits" },
        { "1 RCDATA BEGIN 12ab END", "/virtual/test.rc:1: malformed number" },
        { "1 RCDATA BEGIN 0x100000000 END", "/virtual/test.rc:1: number too large for 32 bits" },
        { "1 RCDATA BEGIN \"\\q\" END", "/virtual/test.rc:1: unknown escape \\q in string" },
        { "1 RCDATA BEGIN @ END", "/virtual/test.rc:1: expected a number but found '@'" },
        { "1 RCDATA BEGIN \x01 END", "/virtual/test.rc:1: unexpected character 0x01" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(CompileError(c.script), c.error) << c.script;
}

TEST(ResourceScriptParserTest, DeeplyNestedExpressionIsRefused)
{
    const std::string script = "1 RCDATA BEGIN " + std::string(200, '(') + "1" + std::string(200, ')') + " END";
    EXPECT_EQ(CompileError(script), "/virtual/test.rc:1: expression nested too deeply");
}

} // namespace
