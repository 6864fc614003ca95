// Version records: VerQueryValue over a record laid out by hand, and the file calls over a module.

#include "platform/Version.h"
#include "platform/testing/TestDesktop.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// StringFileInfo\040904E4\FileVersion = "1.16" and VarFileInfo\Translation = 0x0409, 0x04E4.
const Bytes kRecord = {
    0xA8, 0x00, 0x34, 0x00, // offset 0: 168 bytes, a 52-byte value
    'V', 'S', '_', 'V', 'E', 'R', 'S', 'I', 'O', 'N', '_', 'I', 'N', 'F', 'O', 0, //
    0xBD, 0x04, 0xEF, 0xFE, 0x00, 0x00, 0x01, 0x00, 0x10, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, // version 1.16
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, //
    0x39, 0x00, 0x00, 0x00, // offset 72: 57 bytes, no value
    'S', 't', 'r', 'i', 'n', 'g', 'F', 'i', 'l', 'e', 'I', 'n', 'f', 'o', 0, 0, //
    0x25, 0x00, 0x00, 0x00, '0', '4', '0', '9', '0', '4', 'E', '4', 0, 0, 0, 0, // offset 92: 37 bytes
    0x15, 0x00, 0x05, 0x00, 'F', 'i', 'l', 'e', 'V', 'e', 'r', 's', 'i', 'o', 'n', 0, // offset 108: 21 bytes
    '1', '.', '1', '6', 0, 0, 0, 0, //
    0x24, 0x00, 0x00, 0x00, 'V', 'a', 'r', 'F', 'i', 'l', 'e', 'I', 'n', 'f', 'o', 0, // offset 132: 36 bytes
    0x14, 0x00, 0x04, 0x00, 'T', 'r', 'a', 'n', 's', 'l', 'a', 't', 'i', 'o', 'n', 0, // offset 148: 20 bytes
    0x09, 0x04, 0xE4, 0x04, //
};

// Runs one lookup and copies the value out. It also checks the contract on both outcomes: a
// failure clears both outputs, and a success points into the record itself.
bool Query(const Bytes& record, const char* path, Bytes& value)
{
    // Neither output starts out cleared, so a failed call that left them untouched would be
    // noticed.
    void* buffer = reinterpret_cast<void*>(1);
    UINT length = 99;
    const BOOL found = VerQueryValue(record.data(), path, &buffer, &length);
    if (!found) {
        EXPECT_EQ(buffer, nullptr);
        EXPECT_EQ(length, 0u);
        return false;
    }
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    EXPECT_GE(bytes, record.data());
    // The value has to end within the record, which matters most for the damaged and shortened
    // ones.
    EXPECT_LE(bytes + length, record.data() + record.size());
    value.assign(bytes, bytes + length);
    return true;
}

TEST(VerQueryValueTest, RootGivesTheFixedInfo)
{
    ASSERT_EQ(kRecord.size(), 168u);
    Bytes value;
    ASSERT_TRUE(Query(kRecord, "\\", value));
    ASSERT_EQ(value.size(), sizeof(VS_FIXEDFILEINFO));
    VS_FIXEDFILEINFO info {};
    // Copied out because the value is a plain byte vector, with no structure object in it to refer
    // to.
    std::memcpy(&info, value.data(), sizeof(info));
    EXPECT_EQ(info.dwSignature, 0xFEEF04BDu);
    // The high word is the major number and the low word the minor: 0x0001 and 0x0010 are 1 and
    // 16, so version 1.16.
    EXPECT_EQ(info.dwFileVersionMS, 0x00010010u);
}

struct PathCase {
    const char* path;
    Bytes value;
};

class VerQueryPathTest : public ::testing::TestWithParam<PathCase> { };

TEST_P(VerQueryPathTest, FindsTheValue)
{
    Bytes value;
    ASSERT_TRUE(Query(kRecord, GetParam().path, value)) << GetParam().path;
    EXPECT_EQ(value, GetParam().value) << GetParam().path;
}

// Keys match without regard to case, and a missing leading, a doubled or a trailing backslash
// makes no difference. The string value includes its terminator, hence five bytes. A block without
// a value is still found and gives an empty one.
INSTANTIATE_TEST_SUITE_P(VersionPaths, VerQueryPathTest,
    ::testing::Values(PathCase { "\\StringFileInfo\\040904E4\\FileVersion", { '1', '.', '1', '6', 0 } },
        PathCase { "\\stringfileinfo\\040904e4\\FILEVERSION", { '1', '.', '1', '6', 0 } },
        PathCase { "\\VarFileInfo\\Translation", { 0x09, 0x04, 0xE4, 0x04 } },
        PathCase { "VarFileInfo\\\\Translation\\", { 0x09, 0x04, 0xE4, 0x04 } }, PathCase { "\\StringFileInfo", {} }));

TEST(VerQueryValueTest, MissingKeysAndBadArguments)
{
    Bytes value;
    EXPECT_FALSE(Query(kRecord, "\\StringFileInfo\\040904E4\\CompanyName", value));
    // FileVersion has no children, so a path that goes on below it must fail and not return the
    // parent's value.
    EXPECT_FALSE(Query(kRecord, "\\StringFileInfo\\040904E4\\FileVersion\\More", value));
    // A key has to match in full; a prefix of it is not enough.
    EXPECT_FALSE(Query(kRecord, "\\VarFileInfo\\Translatio", value));
    void* buffer = nullptr;
    UINT length = 0;
    EXPECT_FALSE(VerQueryValue(nullptr, "\\", &buffer, &length));
    EXPECT_FALSE(VerQueryValue(kRecord.data(), nullptr, &buffer, &length));
    EXPECT_FALSE(VerQueryValue(kRecord.data(), "\\", nullptr, &length));
    EXPECT_FALSE(VerQueryValue(kRecord.data(), "\\", &buffer, nullptr));
}

// One 16-bit word to overwrite in a copy of the good record, and the path whose lookup must then
// fail.
struct DamageCase {
    const char* what;
    size_t offset; // of the word to overwrite
    uint16_t word;
    const char* path;
};

class DamagedRecordTest : public ::testing::TestWithParam<DamageCase> { };

TEST_P(DamagedRecordTest, IsRefused)
{
    Bytes record = kRecord;
    // Words are stored low byte first: 200 becomes 0xC8, 0x00.
    record[GetParam().offset] = static_cast<uint8_t>(GetParam().word & 0xFF);
    record[GetParam().offset + 1] = static_cast<uint8_t>(GetParam().word >> 8);
    Bytes value;
    EXPECT_FALSE(Query(record, GetParam().path, value)) << GetParam().what;
}

// A block starts with its length, then its value length, so offsets 0, 72 and 108 change lengths
// while 2 and 150 change value lengths. Setting 200 at offset 72 puts the child's end at 272,
// beyond the 168-byte root. A length of 10 at offset 108 ends at 118, inside the key that starts
// at 112.
INSTANTIATE_TEST_SUITE_P(VersionRecords, DamagedRecordTest,
    ::testing::Values(DamageCase { "root shorter than a header", 0, 3, "\\" },
        DamageCase { "root value past the root", 2, 200, "\\" },
        DamageCase { "child past its parent", 72, 200, "\\StringFileInfo\\040904E4\\FileVersion" },
        DamageCase { "child shorter than a header", 72, 2, "\\VarFileInfo\\Translation" },
        DamageCase { "key cut by the length", 108, 10, "\\StringFileInfo\\040904E4\\FileVersion" },
        DamageCase { "value past its block", 150, 100, "\\VarFileInfo\\Translation" }));

class FileVersionTest : public ::testing::Test {
protected:
    // CTLLIB.DLL carries the record straight after its 12 table bytes; NOVER.DLL has 12 bytes with
    // nothing behind them.
    FileVersionTest()
    {
        Bytes table = { 0xFF, 0x10, 0x00, 0xFF, 0x01, 0x00, 0x30, 0x10, 0xA8, 0x00, 0x00, 0x00 };
        table.insert(table.end(), kRecord.begin(), kRecord.end());
        m_desktop.AddMemoryModule("CTLLIB.DLL", table);
        m_desktop.AddMemoryModule("NOVER.DLL", { 0xFF, 0x0A, 0x00, 0xFF, 0x01, 0x00, 0x30, 0x10, 0, 0, 0, 0 });
    }

    platform::testing::TestDesktop m_desktop;
};

TEST_F(FileVersionTest, SizeAndCopy)
{
    // A nonzero start shows that the call itself sets the handle to 0.
    DWORD handle = 77;
    const DWORD size = GetFileVersionInfoSize("ctllib.dll", &handle);
    EXPECT_EQ(handle, 0u);
    ASSERT_EQ(size, kRecord.size());
    Bytes copy(size);
    // The module is found without its extension here, and by a lower-case name above.
    ASSERT_TRUE(GetFileVersionInfo("CTLLIB", handle, size, copy.data()));
    EXPECT_EQ(copy, kRecord);
    void* buffer = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValue(copy.data(), "\\", &buffer, &length));
    EXPECT_EQ(static_cast<const VS_FIXEDFILEINFO*>(buffer)->dwFileVersionMS, 0x00010010u);
}

TEST_F(FileVersionTest, ShortBufferIsCutAndSaysSo)
{
    Bytes copy(100, 0xEE);
    ASSERT_TRUE(GetFileVersionInfo("CTLLIB.DLL", 0, 90, copy.data()));
    // The copy's length word is rewritten from 168 to 90, so later lookups stop at the bytes
    // really copied.
    EXPECT_EQ(copy[0], 90);
    EXPECT_EQ(copy[90], 0xEE); // nothing past the length given
    Bytes value;
    EXPECT_TRUE(Query(copy, "\\", value));
    // The fixed info ends at offset 72 and survives the cut, but VarFileInfo starts at 132, beyond
    // the 90 bytes kept.
    EXPECT_FALSE(Query(copy, "\\VarFileInfo\\Translation", value));
}

TEST_F(FileVersionTest, MissingFileOrRecord)
{
    Bytes copy(200);
    EXPECT_EQ(GetFileVersionInfoSize("NOSUCH.DLL", nullptr), 0u);
    EXPECT_FALSE(GetFileVersionInfo("NOSUCH.DLL", 0, 200, copy.data()));
    EXPECT_EQ(GetFileVersionInfoSize("NOVER.DLL", nullptr), 0u);
    EXPECT_FALSE(GetFileVersionInfo("NOVER.DLL", 0, 200, copy.data()));
    // Three bytes cannot hold even the two words at the start of a block, so this fails instead of
    // being cut.
    EXPECT_FALSE(GetFileVersionInfo("CTLLIB.DLL", 0, 3, copy.data()));
}

} // namespace
