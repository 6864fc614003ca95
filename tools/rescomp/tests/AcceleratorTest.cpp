/*
 * Compiles short ACCELERATORS scripts and compares the resulting bytes, or the first error's text,
 * with fixed expectations.
 */
#include "ScriptTestSupport.h"

#include <gtest/gtest.h>

namespace {

using rescomp::test::Bytes;
using rescomp::test::Compile;
using rescomp::test::CompileError;

TEST(AcceleratorTest, TableMatchesTheDocumentedLayout)
{
    const Bytes res = Compile(R"(
1 ACCELERATORS
BEGIN
"^O", 13002
"a", 10, ALT
VK_F1, 13503, VIRTKEY, SHIFT
"q", 11, VIRTKEY, CONTROL, NOINVERT
END
)");
    // The 12-byte header holds type 9, number 1, flags 0x1030 and length 20, for four entries of
    // five bytes: a flag byte, the key as a word and the command id as a word, low byte first
    // (13002 is 0x32CA).
    const Bytes expected = {
        0xFF, 0x09, 0x00, 0xFF, 0x01, 0x00, 0x30, 0x10, 0x14, 0x00, 0x00, 0x00, //
        0x00, 0x0F, 0x00, 0xCA, 0x32, // Ctrl+O as the character 15
        0x10, 0x61, 0x00, 0x0A, 0x00, // FALT, 'a'
        0x05, 0x70, 0x00, 0xBF, 0x34, // FVIRTKEY | FSHIFT, VK_F1
        0x8B, 0x51, 0x00, 0x0B, 0x00, // last | FCONTROL | FNOINVERT | FVIRTKEY, the Q key
    };
    EXPECT_EQ(res, expected);
}

TEST(AcceleratorTest, OptionsWithoutCommas)
{
    const Bytes data
        = rescomp::test::DataOfFirstNumbered(Compile("2 ACCELERATORS { VK_SPACE, 14013, VIRTKEY NOINVERT }"));
    // 0x83 is the last-entry bit 0x80 with FNOINVERT 0x02 and FVIRTKEY 0x01; 14013 is 0x36BD.
    EXPECT_EQ(data, (Bytes { 0x83, 0x20, 0x00, 0xBD, 0x36 }));
}

TEST(AcceleratorTest, Errors)
{
    EXPECT_EQ(CompileError("1 ACCELERATORS\nBEGIN\n \"a\", 1, SHIFT\nEND"),
        "/virtual/test.rc:3: SHIFT and CONTROL need VIRTKEY");
    EXPECT_EQ(CompileError("1 ACCELERATORS\nBEGIN\n \"^1\", 1\nEND"),
        "/virtual/test.rc:3: \"^\" must be followed by a letter");
    EXPECT_EQ(CompileError("1 ACCELERATORS\nBEGIN\n \"ab\", 1\nEND"),
        "/virtual/test.rc:3: a key string holds one character or ^ and a letter");
    EXPECT_EQ(CompileError("1 ACCELERATORS\nBEGIN\nEND"),
        "/virtual/test.rc:3: an accelerator table needs at least one entry");
}

} // namespace
