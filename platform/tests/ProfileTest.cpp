/*
 * Checks reading and writing of INI profiles through the Windows calls, against real files in a
 * temporary Windows folder. The fixture class puts bytes into a file, calls the profile functions
 * under a differently cased name, and reads the raw bytes back, so that untouched lines, line ends
 * and file names are checked as well as values. Tables of cases drive the write, read, list,
 * number and odd-content tests, some with input and expected files from the fixtures folder.
 * Single tests cover paths, refused writes, size limits and files that are not regular ones.
 */
#include "platform/Profile.h"

#include "platform/Drives.h"

#include "platform/testing/TestDesktop.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <random>
#include <string>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// Built from this source file's own path, so the source tree must still be where it was compiled
// when the tests run.
const fs::path kFixtures = fs::path(__FILE__).parent_path() / "fixtures" / "profile";

// Binary mode keeps \r\n apart from \n, which the byte comparisons depend on. A file that can't be
// opened gives an empty string, just as an empty file does.
std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string Fixture(const char* name)
{
    std::string bytes = ReadBytes(kFixtures / name);
    // Without this check a missing fixture would look like an empty file. The failure is recorded
    // but doesn't stop the test, which goes on with the empty string.
    EXPECT_FALSE(bytes.empty()) << "missing fixture " << name;
    return bytes;
}

// Each test runs on a fresh desktop whose C: is a temporary folder. Profile files
// named without a path land in its WINDOWS folder.
class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(Windows());
    }

    fs::path Windows() const { return m_root / "WINDOWS"; }

    // Replaces the whole file. The temporary stream is closed at the end of the statement, so the
    // bytes are on file before the next profile call opens it.
    void Install(const std::string& bytes, const char* name = "TEST.INI") const
    {
        std::ofstream(Windows() / name, std::ios::binary) << bytes;
    }

    std::string Installed(const char* name = "TEST.INI") const { return ReadBytes(Windows() / name); }

    // Reads through "test.ini" although Install writes "TEST.INI" by default, so each such read
    // also goes through the lookup that ignores case.
    std::string Get(const char* section, const char* key, const char* defaultValue = "(default)", int size = 256) const
    {
        // The filler makes a missing terminator show: strlen would then run on through the 0x7f
        // bytes and differ from the returned count.
        std::string buffer(static_cast<size_t>(size), '\x7f');
        int count = GetPrivateProfileString(section, key, defaultValue, buffer.data(), size, "test.ini");
        EXPECT_EQ(static_cast<size_t>(count), std::strlen(buffer.c_str()));
        return buffer.c_str();
    }

    // Must stay declared before m_root, which is initialised from it; members are initialised in
    // the order of their declaration.
    platform::testing::TestDesktop m_desktop;
    const fs::path m_root { m_desktop.DriveC() };
};

// A null value deletes the key, and a null key deletes the whole section.
struct WriteCase {
    const char* name;
    const char* input; // fixture, or null for no file
    const char* section;
    const char* key;
    const char* value;
    const char* expected; // fixture, or null when the file must stay absent
};

void PrintTo(const WriteCase& c, std::ostream* out)
{
    *out << c.name;
}

class ProfileWriteTest : public ProfileTest, public ::testing::WithParamInterface<WriteCase> { };

TEST_P(ProfileWriteTest, KeepsEveryOtherByte)
{
    const WriteCase& c = GetParam();
    if (c.input != nullptr)
        Install(Fixture(c.input));
    // Deleting a key, a section or a file's entry that isn't there counts as success too.
    EXPECT_EQ(WritePrivateProfileString(c.section, c.key, c.value, "test.ini"), TRUE);
    // A deletion in a missing file must not create that file, under either spelling of its name.
    if (c.expected == nullptr) {
        EXPECT_FALSE(fs::exists(Windows() / "test.ini") || fs::exists(Windows() / "TEST.INI"));
        return;
    }
    // An existing file keeps the name it has, TEST.INI, though the call says test.ini; a new file
    // takes the caller's spelling.
    EXPECT_EQ(Installed(c.input != nullptr ? "TEST.INI" : "test.ini"), Fixture(c.expected));
    // Nothing is left beside the file.
    EXPECT_EQ(std::distance(fs::directory_iterator(Windows()), fs::directory_iterator()), 2); // and SYSTEM
}

// Where the expected file is crlf.ini itself, the write must leave the bytes as they were:
// deleting what is missing, or setting Volume to the 10 it already has. The names become part of
// the test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Fixtures, ProfileWriteTest,
    ::testing::Values(WriteCase { "SetExisting", "crlf.ini", "general", "VOLUME", "42", "crlf_set_existing.ini" },
        WriteCase { "SetSpacedQuoted", "crlf.ini", "General", "name", "plain", "crlf_set_spaced.ini" },
        WriteCase { "NewKeyAfterLastKey", "crlf.ini", "General", "Mode", "1", "crlf_new_key.ini" },
        WriteCase { "NewKeyBeforeJunk", "crlf.ini", "Window", "Width", "300", "crlf_new_key_before_junk.ini" },
        WriteCase { "KeyInEmptySection", "crlf.ini", "EMPTY", "First", "yes", "crlf_key_in_empty_section.ini" },
        WriteCase { "NewSection", "crlf.ini", "New Section", "Key", "Value", "crlf_new_section.ini" },
        WriteCase { "DeleteKey", "crlf.ini", "window", "left", nullptr, "crlf_delete_key.ini" },
        WriteCase { "DeleteSection", "crlf.ini", "WINDOW", nullptr, nullptr, "crlf_delete_section.ini" },
        WriteCase { "DeleteMissingKey", "crlf.ini", "Window", "Nothing", nullptr, "crlf.ini" },
        WriteCase { "DeleteMissingSection", "crlf.ini", "Nothing", nullptr, nullptr, "crlf.ini" },
        WriteCase { "SameValue", "crlf.ini", "General", "Volume", "10", "crlf.ini" },
        WriteCase { "LfNewSection", "lf.ini", "B", "y", "2", "lf_new_section.ini" },
        WriteCase { "LfNewKey", "lf.ini", "a", "z", "3", "lf_new_key.ini" },
        WriteCase { "NoEolNewKey", "noeol.ini", "A", "y", "2", "noeol_new_key.ini" },
        WriteCase { "NoEolSetExisting", "noeol.ini", "A", "x", "9", "noeol_set_existing.ini" },
        WriteCase { "NoEolNewSection", "noeol.ini", "B", "k", "v", "noeol_new_section.ini" },
        WriteCase { "NoEolDeleteLastKey", "noeol.ini", "A", "x", nullptr, "noeol_delete_key.ini" },
        WriteCase { "NewFile", nullptr, "Settings", "Count", "3", "new_file.ini" },
        WriteCase { "DeleteInMissingFile", nullptr, "Settings", "Count", nullptr, nullptr },
        WriteCase { "DeleteSectionInMissingFile", nullptr, "Settings", nullptr, nullptr, nullptr }),
    [](const ::testing::TestParamInfo<WriteCase>& info) { return std::string(info.param.name); });

// "(default)" as the expected text is the default that Get passes, so it means that the key was
// not found. An empty text means that the key is there without a value.
struct ReadCase {
    const char* section;
    const char* key;
    const char* expected;
};

void PrintTo(const ReadCase& c, std::ostream* out)
{
    *out << '[' << c.section << "] " << c.key;
}

class ProfileReadTest : public ProfileTest, public ::testing::WithParamInterface<ReadCase> { };

TEST_P(ProfileReadTest, FindsTheValue)
{
    Install(Fixture("read.ini"));
    const ReadCase& c = GetParam();
    EXPECT_EQ(Get(c.section, c.key), c.expected);
}

// Blanks around the asked names are ignored, as is case. Of two equal keys the first counts, and
// only the first equals sign splits the line, so Equals gives "a=b". A pair of quotes is taken off
// and keeps the blanks inside, while a lone opening quote stays in the value.
INSTANTIATE_TEST_SUITE_P(Fixture, ProfileReadTest,
    ::testing::Values(ReadCase { "Main", "Plain", "hello" }, ReadCase { "MAIN", "pLAIN", "hello" },
        ReadCase { " Main\t", " Plain ", "hello" }, ReadCase { "Main", "Spaced", "padded value" },
        ReadCase { "Main", "Quoted", "  inner blanks  " }, ReadCase { "Main", "HalfQuoted", "\"open" },
        ReadCase { "Main", "EmptyValue", "" }, ReadCase { "Main", "Commented", "(default)" },
        ReadCase { "Main", ";Commented", "(default)" }, ReadCase { "Main", "no equals here", "(default)" },
        ReadCase { "Main", "Duplicate", "first" }, ReadCase { "Main", "Equals", "a=b" },
        ReadCase { "Main", "OnlyHere", "(default)" }, ReadCase { "spaced section", "k", "v" },
        ReadCase { "Missing", "Plain", "(default)" }, ReadCase { "", "key", "(default)" }));

// The size counts the terminator: 3 leaves room for "he" out of "hello", 5 for "fall" out of
// "fallback", and 1 for nothing but the NUL. A null default acts as an empty one.
TEST_F(ProfileTest, DefaultsAndTruncation)
{
    Install(Fixture("read.ini"));
    EXPECT_EQ(Get("Main", "Missing", nullptr), "");
    EXPECT_EQ(Get("Main", "Plain", nullptr, 3), "he");
    EXPECT_EQ(Get("Main", "Missing", "fallback", 5), "fall");
    EXPECT_EQ(Get("Main", "Plain", nullptr, 1), "");
    char untouched = 'x';
    // With size 0 not even a terminator may be written, as the caller has no byte to spare.
    EXPECT_EQ(GetPrivateProfileString("Main", "Plain", "", &untouched, 0, "test.ini"), 0);
    EXPECT_EQ(untouched, 'x');
    EXPECT_EQ(Get("Main", "Plain", nullptr, 256), "hello");
}

TEST_F(ProfileTest, MissingFileGivesDefaults)
{
    EXPECT_EQ(Get("Main", "Plain", "dflt"), "dflt");
    // The result is an unsigned 16-bit number, so a default of -1 comes back as 0xFFFF.
    EXPECT_EQ(GetPrivateProfileInt("Main", "Plain", -1, "test.ini"), 0xFFFF);
}

struct ListCase {
    const char* section; // null lists the sections
    int size;
    // A std::string with its own length, because the expected bytes contain NULs that would end a
    // C string.
    std::string expected; // the buffer up to and including the final NUL
    int count;
};

void PrintTo(const ListCase& c, std::ostream* out)
{
    *out << '[' << (c.section != nullptr ? c.section : "(sections)") << "] size " << c.size;
}

class ProfileListTest : public ProfileTest, public ::testing::WithParamInterface<ListCase> { };

TEST_P(ProfileListTest, ListsNamesWithADoubleNul)
{
    Install(Fixture("read.ini"));
    const ListCase& c = GetParam();
    // Four filler bytes beyond the size passed to the call, checked at the end, show a write past
    // the buffer.
    std::string buffer(static_cast<size_t>(c.size) + 4, '\x7f');
    // A null key lists the section's keys, and a null section lists the sections. The default text
    // is not used here: a missing section gives count 0 and an empty list.
    int count = GetPrivateProfileString(c.section, nullptr, "unused", buffer.data(), c.size, "test.ini");
    EXPECT_EQ(count, c.count);
    EXPECT_EQ(buffer.substr(0, c.expected.size()), c.expected);
    EXPECT_EQ(buffer.substr(static_cast<size_t>(c.size)), std::string(4, '\x7f'));
}

using namespace std::string_literals;

// The count takes in each name's NUL but not the final one: the eight names of the first case come
// to 69. A list that doesn't fit is cut to size - 2 characters and closed with two NULs, so size
// 10 gives "Plain", NUL, "Sp" and count 8. Sections that differ only in case are listed
// separately, Main and main.
INSTANTIATE_TEST_SUITE_P(Fixture, ProfileListTest,
    ::testing::Values(ListCase { "main", 200,
                          "Plain\0Spaced\0Quoted\0HalfQuoted\0EmptyValue\0Duplicate\0Duplicate\0Equals\0\0"s, 69 },
        ListCase { "Main", 8, "Plain\0\0\0"s, 6 }, ListCase { "Main", 10, "Plain\0Sp\0\0"s, 8 },
        ListCase { "Main", 2, "\0\0"s, 0 }, ListCase { "Main", 1, "\0"s, 0 },
        ListCase { "Spaced Section", 4, "K\0\0"s, 2 }, ListCase { "Missing", 10, "\0\0"s, 0 },
        ListCase { nullptr, 100, "Main\0Spaced Section\0main\0\0"s, 25 }));

struct IntCase {
    const char* value; // null when the key is missing
    int defaultValue;
    UINT expected;
};

void PrintTo(const IntCase& c, std::ostream* out)
{
    *out << (c.value != nullptr ? c.value : "(missing)") << " default " << c.defaultValue;
}

class ProfileIntTest : public ProfileTest, public ::testing::WithParamInterface<IntCase> { };

TEST_P(ProfileIntTest, ParsesSixteenBitNumbers)
{
    const IntCase& c = GetParam();
    // A missing key still gets its section, so the default is returned for want of the key and not
    // of the section.
    Install(c.value != nullptr ? "[S]\r\nK=" + std::string(c.value) + "\r\n" : "[S]\r\n");
    EXPECT_EQ(GetPrivateProfileInt("s", "k", c.defaultValue, "test.ini"), c.expected);
}

// Digits are read up to the first other character and the result is cut to 16 bits: 70000 - 65536
// = 4464, and -32768 becomes 0x8000. A plus sign or a blank after the minus gives 0. The default
// serves only when the key is missing, so "abc" and an empty value give 0 rather than 5, and it is
// cut to 16 bits as well.
INSTANTIATE_TEST_SUITE_P(Values, ProfileIntTest,
    ::testing::Values(IntCase { "12", 0, 12 }, IntCase { "12abc", 0, 12 }, IntCase { "abc", 5, 0 },
        IntCase { "", 5, 0 }, IntCase { "  7", 0, 7 }, IntCase { "\"42\"", 0, 42 }, IntCase { "-1", 0, 0xFFFF },
        IntCase { "-32768", 0, 0x8000 }, IntCase { "65535", 0, 0xFFFF }, IntCase { "65536", 0, 0 },
        IntCase { "70000", 0, 4464 }, IntCase { "+5", 0, 0 }, IntCase { "- 5", 0, 0 }, IntCase { "0x10", 0, 0 },
        IntCase { "007", 0, 7 }, IntCase { nullptr, -1, 0xFFFF }, IntCase { nullptr, 7, 7 },
        IntCase { nullptr, 70000, 4464 }));

TEST_F(ProfileTest, NegativeNumbersWrittenWithPercentDReadBack)
{
    char text[16];
    std::snprintf(text, sizeof text, "%d", -300);
    ASSERT_EQ(WritePrivateProfileString("Levels", "Offset", text, "test.ini"), TRUE);
    // -300 comes back as 65236, which is 65536 - 300; the cast to a signed 16-bit type restores
    // the sign.
    EXPECT_EQ(static_cast<int16_t>(GetPrivateProfileInt("Levels", "Offset", 0, "test.ini")), -300);
}

TEST_F(ProfileTest, FileNamesWithAPathAreDosPaths)
{
    fs::create_directories(m_root / "Prog");
    std::ofstream(m_root / "Prog" / "GenMidi.ini", std::ios::binary) << "[DEVICE]\r\n0=Piano\r\n";
    char value[50];
    EXPECT_EQ(GetPrivateProfileString("device", "0", "", value, sizeof value, "C:\\PROG\\GENMIDI.INI"), 5);
    EXPECT_STREQ(value, "Piano");
    ASSERT_TRUE(platform::SetCurrentDosDirectory("C:\\prog"));
    EXPECT_EQ(GetPrivateProfileInt("device", "0", 3, ".\\genmidi.ini"), 0u);
    EXPECT_EQ(GetPrivateProfileInt("device", "0", 3, "genmidi.ini"), 3u); // a bare name is in WINDOWS

    // A write creates a missing file but not a missing folder.
    EXPECT_EQ(WritePrivateProfileString("S", "K", "V", "C:\\NoSuchFolder\\x.ini"), FALSE);
    EXPECT_FALSE(fs::exists(m_root / "NoSuchFolder"));
    EXPECT_EQ(WritePrivateProfileString("S", "K", "V", "Q:\\x.ini"), FALSE);
    EXPECT_EQ(WritePrivateProfileString("S", "K", "V", nullptr), FALSE);
    EXPECT_EQ(WritePrivateProfileString("S", "K", "V", ""), FALSE);
}

TEST_F(ProfileTest, BareNamesAreLookedUpIgnoringCase)
{
    Install("[a]\r\nb=c\r\n", "Kesmo.Ini");
    // The value "c" reads as 0, so getting 0 and not the default 1 shows that the file was found.
    EXPECT_EQ(GetPrivateProfileInt("A", "B", 1, "KESMO.INI"), 0u);
    ASSERT_EQ(WritePrivateProfileString("A", "B", "2", "kesmo.ini"), TRUE);
    // The file's name and the key both keep their old spelling, although the write said kesmo.ini
    // and B.
    EXPECT_EQ(Installed("Kesmo.Ini"), "[a]\r\nb=2\r\n");
}

TEST_F(ProfileTest, EveryCallReadsTheFile)
{
    Install("[S]\r\nK=1\r\n");
    EXPECT_EQ(GetPrivateProfileInt("S", "K", 0, "test.ini"), 1u);
    // The new contents have the same length and follow at once, so a copy kept in memory and
    // checked by file size alone would still answer 1.
    Install("[S]\r\nK=2\r\n");
    EXPECT_EQ(GetPrivateProfileInt("S", "K", 0, "test.ini"), 2u);
}

TEST_F(ProfileTest, RefusesWritesThatWouldBreakALine)
{
    const std::string original = "[S]\r\nK=1\r\n";
    Install(original);
    // Each of these would read back as something else: a line end splits the entry, "A=B" would
    // become key A, a leading ; makes a comment and a leading [ a section header, and a ] ends the
    // section's name early. A blank key and a key without a section are refused as well.
    const char* const refused[][3] = {
        { "S", "K", "two\r\nlines" },
        { "S", "A=B", "1" },
        { "S", ";K", "1" },
        { "S", "[K", "1" },
        { "S", "  ", "1" },
        { "S]", "K", "1" },
        { "S\n", "K", "1" },
        { nullptr, "K", "1" },
    };
    for (const auto& write : refused) {
        EXPECT_EQ(WritePrivateProfileString(write[0], write[1], write[2], "test.ini"), FALSE) << write[1];
    }
    EXPECT_EQ(Installed(), original);
    // With all three null there is nothing to write, and the call reports success.
    EXPECT_EQ(WritePrivateProfileString(nullptr, nullptr, nullptr, "test.ini"), TRUE);
}

TEST_F(ProfileTest, WinIniFormsUseWinIniInTheWindowsDirectory)
{
    ASSERT_EQ(WriteProfileString("Desktop", "Wallpaper", "tiles.bmp"), TRUE);
    ASSERT_EQ(WriteProfileString("Desktop", "TileWallpaper", "1"), TRUE);
    EXPECT_EQ(ReadBytes(Windows() / "WIN.INI"), "[Desktop]\r\nWallpaper=tiles.bmp\r\nTileWallpaper=1\r\n");
    char value[20];
    EXPECT_EQ(GetProfileString("desktop", "wallpaper", "", value, sizeof value), 9);
    EXPECT_STREQ(value, "tiles.bmp");
    EXPECT_EQ(GetProfileInt("Desktop", "TileWallpaper", 0), 1u);
    ASSERT_EQ(WriteProfileString("Desktop", nullptr, nullptr), TRUE);
    // Deleting the only section takes its header and keys along, with no line left over.
    EXPECT_EQ(ReadBytes(Windows() / "WIN.INI"), "");
}

struct OddFileCase {
    const char* name;
    std::string contents;
    const char* section;
    const char* key;
    std::string expected;
};

void PrintTo(const OddFileCase& c, std::ostream* out)
{
    *out << c.name;
}

class ProfileOddFileTest : public ProfileTest, public ::testing::WithParamInterface<OddFileCase> { };

// Whatever the contents, reading must give a definite answer, and a later write must still work.
TEST_P(ProfileOddFileTest, GivesASoundAnswer)
{
    const OddFileCase& c = GetParam();
    Install(c.contents);
    EXPECT_EQ(Get(c.section, c.key), c.expected);
    // A write still works and keeps what was there.
    ASSERT_EQ(WritePrivateProfileString("Fresh Section", "Key", "Value", "test.ini"), TRUE);
    // The new section may only be added behind the old bytes, so the file must still begin with
    // exactly what was installed.
    EXPECT_EQ(Installed().substr(0, c.contents.size()), c.contents);
    EXPECT_EQ(Get("Fresh Section", "Key"), "Value");
}

std::string RandomBytes()
{
    // The fixed seed gives the same bytes on each run, as the standard defines this generator's
    // output.
    std::mt19937 generator(1234);
    std::string bytes(4096, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(generator() & 0xFF);
    return bytes;
}

// A line ends at \n, so a lone \r doesn't split "[S]\rk=1\r" into header and key. A NUL ends a
// value, giving "ab", but in a key it belongs to the name, so k is not found. Keys ahead of the
// first header belong to no section, not even the one with an empty name. The long value is cut to
// 255 characters by Get's buffer of 256.
INSTANTIATE_TEST_SUITE_P(Contents, ProfileOddFileTest,
    ::testing::Values(OddFileCase { "Empty", "", "S", "k", "(default)" },
        OddFileCase { "HeaderWithoutBracket", "[Sec\r\nk=1\r\n", "sec", "k", "1" },
        OddFileCase { "NulInValue", "[S]\r\nk=ab\0cd\r\n"s, "S", "k", "ab" },
        OddFileCase { "NulInKey", "[S]\r\nk\0x=5\r\n"s, "S", "k", "(default)" },
        OddFileCase { "OnlyNuls", "\0\0\0"s, "S", "k", "(default)" },
        OddFileCase { "NoLineBreakAtAll", "[S]", "S", "k", "(default)" },
        OddFileCase { "CarriageReturnsOnly", "[S]\rk=1\r", "S", "k", "(default)" },
        OddFileCase { "KeyOutsideSections", "k=1\r\n", "", "k", "(default)" },
        OddFileCase { "EmptyNames", "[]\r\n=\r\n", "", "", "" },
        OddFileCase { "LongLine", "[S]\r\nk=" + std::string(100000, 'x') + "\r\n", "S", "k", std::string(255, 'x') },
        OddFileCase { "RandomBytes", RandomBytes(), "S", "k", "(default)" }),
    [](const ::testing::TestParamInfo<OddFileCase>& info) { return std::string(info.param.name); });

TEST_F(ProfileTest, WriteThatWouldGrowTheFilePastTheReadLimitIsRefused)
{
    // Just under the limit: one more value would push it over.
    const std::string full = "[S]\r\nk=1\r\n" + std::string(1024 * 1024 - 20, ';') + "\r\n";
    Install(full);
    // The file has 10 + 1048556 + 2 = 1048568 bytes, 8 short of 1 MiB, and the new line needs 207:
    // "long=", 200 characters and the line end.
    EXPECT_EQ(WritePrivateProfileString("S", "long", std::string(200, 'x').c_str(), "test.ini"), FALSE);
    EXPECT_EQ(Installed(), full);
    EXPECT_EQ(Get("S", "k"), "1");
    // A write that keeps it within the limit still goes through.
    EXPECT_EQ(WritePrivateProfileString("S", "k", "2", "test.ini"), TRUE);
    EXPECT_EQ(Get("S", "k"), "2");
}

TEST_F(ProfileTest, ByteOrderMarkIsNoPartOfTheFirstLine)
{
    // The mark must not hide the header from the reader, and a write has to leave it at the very
    // start of the file.
    Install("\xEF\xBB\xBF[Main]\r\nKey=1\r\n");
    EXPECT_EQ(Get("Main", "Key"), "1");
    ASSERT_EQ(WritePrivateProfileString("Main", "Other", "2", "test.ini"), TRUE);
    EXPECT_EQ(Installed(), "\xEF\xBB\xBF[Main]\r\nKey=1\r\nOther=2\r\n");
}

TEST_F(ProfileTest, OversizedFilesAreNeitherParsedNorReplaced)
{
    const std::string huge = "[S]\r\nk=1\r\n" + std::string(2 * 1024 * 1024, ';');
    Install(huge);
    // The key stands in the second line, yet it isn't found: a file over the limit is not read in
    // part.
    EXPECT_EQ(Get("S", "k"), "(default)");
    EXPECT_EQ(WritePrivateProfileString("S", "k", "2", "test.ini"), FALSE);
    EXPECT_EQ(Installed(), huge);
}

TEST_F(ProfileTest, ANamedPipeIsNoProfileAndStaysOne)
{
    // Opening a pipe for reading normally blocks until a writer comes, so code that opened it like
    // a plain file would hang here.
    ASSERT_EQ(mkfifo((Windows() / "TEST.INI").c_str(), 0600), 0);
    EXPECT_EQ(Get("S", "k"), "(default)");
    EXPECT_EQ(GetPrivateProfileInt("S", "k", 7, "test.ini"), 7u);
    EXPECT_EQ(WritePrivateProfileString("S", "k", "2", "test.ini"), FALSE);
    // A write that swapped in a new file under the same name would have turned the pipe into a
    // regular file.
    EXPECT_TRUE(fs::is_fifo(Windows() / "TEST.INI"));
}

} // namespace
