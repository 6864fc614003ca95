/*
 * Version scripts are compiled and checked in two ways: one small record against its exact bytes,
 * and a fuller one by asking VerQueryValue for its parts. The fixture compiles the fuller script
 * before each of its tests and keeps the record in m_record, from which Query copies values out.
 * The plain tests at both ends need no fixture and call the compile helpers directly.
 */
#include "ScriptTestSupport.h"

#include "platform/Version.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using rescomp::test::Bytes;
using rescomp::test::Compile;
using rescomp::test::CompileError;
using rescomp::test::DataOfFirstNumbered;

TEST(VersionInfoTest, RecordMatchesTheDocumentedLayout)
{
    const Bytes data = DataOfFirstNumbered(Compile(R"(
1 VERSIONINFO
FILEVERSION 1,2,3,4
BEGIN
BLOCK "VarFileInfo"
BEGIN
    VALUE "Translation", 0x0409, 1252
END
END
)"));
    // Each block is a word for its total length, a word for its value length, a zero-terminated
    // key, then value and children. Translation takes 4 + 12 + 4 = 20 bytes, VarFileInfo 4 + 12 +
    // 20 = 36, and the root 4 + 16 + 52 + 36 = 108. Version numbers are stored as pairs in dwords
    // with the first number in the high half, so 1,2 is written 02 00 01 00. Statements left out
    // of the script leave zeros.
    const Bytes expected = {
        0x6C, 0x00, 0x34, 0x00, // 108 bytes in all, a 52-byte value
        'V', 'S', '_', 'V', 'E', 'R', 'S', 'I', 'O', 'N', '_', 'I', 'N', 'F', 'O', 0, //
        0xBD, 0x04, 0xEF, 0xFE, 0x00, 0x00, 0x01, 0x00, // signature, structure version
        0x02, 0x00, 0x01, 0x00, 0x04, 0x00, 0x03, 0x00, // file version 1.2.3.4
        0, 0, 0, 0, 0, 0, 0, 0, // product version
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, // mask, flags, OS, type, subtype
        0, 0, 0, 0, 0, 0, 0, 0, // date
        0x24, 0x00, 0x00, 0x00, 'V', 'a', 'r', 'F', 'i', 'l', 'e', 'I', 'n', 'f', 'o', 0, // 36 bytes, no value
        0x14, 0x00, 0x04, 0x00, 'T', 'r', 'a', 'n', 's', 'l', 'a', 't', 'i', 'o', 'n', 0, // 20 bytes, 4 of value
        0x09, 0x04, 0xE4, 0x04, //
    };
    EXPECT_EQ(data, expected);
}

class VersionReadBackTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // VS_VERSION_INFO has to resolve to a number without a definition in the script, because
        // the helper refuses a named resource. LIBRARY_VERSION expands to a whole comma-separated
        // list, and PRODUCTVERSION gives just two of its four numbers.
        m_record = DataOfFirstNumbered(Compile(R"(
#define LIBRARY_VERSION 1,16,0,0
VS_VERSION_INFO VERSIONINFO
FILEVERSION LIBRARY_VERSION
PRODUCTVERSION 1,16
FILEFLAGSMASK VS_FFI_FILEFLAGSMASK
FILEFLAGS 0
FILEOS VOS_DOS_WINDOWS16
FILETYPE VFT_DLL
FILESUBTYPE VFT2_UNKNOWN
BEGIN
BLOCK "StringFileInfo"
BEGIN
    BLOCK "040904E4"
    BEGIN
        VALUE "FileDescription", "Custom Control Library\0"
        VALUE "FileVersion", "1.16"
        VALUE "Words", 1, 2L, "x"
    END
END
BLOCK "VarFileInfo"
BEGIN
    VALUE "Translation", 0x0409, 0x04E4
END
END
)"));
        // The helper returns an empty record after a failure; a fatal failure here keeps the test
        // body from querying it.
        ASSERT_FALSE(m_record.empty());
    }

    // Copies the value found at the path, with the length the call reports. When the path is not
    // found it returns false and leaves value as it was.
    bool Query(const char* path, Bytes& value)
    {
        void* buffer = nullptr;
        UINT length = 0;
        if (!VerQueryValue(m_record.data(), path, &buffer, &length))
            return false;
        const auto* bytes = static_cast<const uint8_t*>(buffer);
        value.assign(bytes, bytes + length);
        return true;
    }

    Bytes m_record;
};

TEST_F(VersionReadBackTest, FixedInfo)
{
    Bytes value;
    ASSERT_TRUE(Query("\\", value));
    ASSERT_EQ(value.size(), sizeof(VS_FIXEDFILEINFO));
    VS_FIXEDFILEINFO info {};
    // The bytes are copied into a real structure, which avoids reading them through a pointer of
    // the wrong type or alignment. Version 1,16 then reads as 0x00010010.
    std::memcpy(&info, value.data(), sizeof(info));
    EXPECT_EQ(info.dwSignature, 0xFEEF04BDu);
    EXPECT_EQ(info.dwFileVersionMS, 0x00010010u);
    EXPECT_EQ(info.dwFileVersionLS, 0u);
    EXPECT_EQ(info.dwProductVersionMS, 0x00010010u);
    EXPECT_EQ(info.dwFileFlagsMask, 0x3Fu);
    EXPECT_EQ(info.dwFileOS, 0x00010001u);
    EXPECT_EQ(info.dwFileType, 2u);
}

TEST_F(VersionReadBackTest, StringsAreNulTerminatedOnce)
{
    Bytes value;
    ASSERT_TRUE(Query("\\StringFileInfo\\040904E4\\FileVersion", value));
    EXPECT_EQ(value, (Bytes { '1', '.', '1', '6', 0 }));
    ASSERT_TRUE(Query("\\StringFileInfo\\040904E4\\FileDescription", value));
    // The script already ends this string with \0, and no second zero may be added: 22 characters
    // and one zero make 23. FileVersion has no written zero and gains one.
    EXPECT_EQ(std::string(value.begin(), value.end()), std::string("Custom Control Library", 23));
}

TEST_F(VersionReadBackTest, KeysIgnoreCase)
{
    Bytes value;
    ASSERT_TRUE(Query("\\stringfileinfo\\040904e4\\fileversion", value));
    EXPECT_EQ(value.size(), 5u);
}

TEST_F(VersionReadBackTest, NumbersAreWordsOrDwords)
{
    Bytes value;
    ASSERT_TRUE(Query("\\VarFileInfo\\Translation", value));
    EXPECT_EQ(value, (Bytes { 0x09, 0x04, 0xE4, 0x04 }));
    ASSERT_TRUE(Query("\\StringFileInfo\\040904E4\\Words", value));
    // A plain 1 takes two bytes, 2L takes four, and "x" takes two with its zero.
    EXPECT_EQ(value, (Bytes { 1, 0, 2, 0, 0, 0, 'x', 0 }));
}

TEST_F(VersionReadBackTest, MissingKeysAreRefused)
{
    Bytes value;
    EXPECT_FALSE(Query("\\StringFileInfo\\040904E4\\CompanyName", value));
    // The FileVersion key exists, but under another language block, so every step of the path has
    // to match.
    EXPECT_FALSE(Query("\\StringFileInfo\\041104E4\\FileVersion", value));
    EXPECT_FALSE(Query("\\NoSuchBlock", value));
}

TEST(VersionInfoTest, Errors)
{
    EXPECT_EQ(CompileError("1 VERSIONINFO\nFILEVERSION 1,2\nBEGIN\n ITEM \"a\"\nEND"),
        "/virtual/test.rc:4: expected BLOCK, VALUE or END");
    EXPECT_EQ(CompileError("1 VERSIONINFO\nBEGIN\n VALUE \"a\", 70000\nEND"),
        "/virtual/test.rc:3: value 70000 does not fit a word; write it with an L suffix");
}

} // namespace
