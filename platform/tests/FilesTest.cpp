/*
 * Exercises the 16-bit style file calls (_lopen, _lcreat, _lread, _lwrite, _llseek, OpenFile,
 * GetTempFileName) against real files in a temporary host folder that stands in for drive C:.
 * Tests put files in place through the host file system, act on them through DOS paths, then read
 * the host files back, so both sides of the path mapping are checked. The calls share a table of
 * handles and a current DOS directory, which starts at the root of C: on the fresh desktop.
 * Contents are compared after _lclose, once the handle has been given up.
 */
#include "platform/Files.h"

#include "platform/Drives.h"
#include "platform/WholeFile.h"

#include "platform/testing/TestDesktop.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The read and write calls return an unsigned count, so HFILE_ERROR is converted to that type
// before it is compared with their results.
constexpr UINT kReadError = static_cast<UINT>(HFILE_ERROR);

// Each test runs on a fresh desktop whose C: is a temporary folder.
class FilesTest : public ::testing::Test {
protected:
    // Goes round the calls under test, so the exact spelling of the host name is known. Missing
    // parent folders are made first, because an ofstream does not create them.
    void WriteHostFile(const fs::path& relative, const std::string& bytes) const
    {
        fs::create_directories((m_root / relative).parent_path());
        std::ofstream(m_root / relative, std::ios::binary) << bytes;
    }

    // A file that cannot be opened reads as an empty string, the same as a file of no bytes.
    std::string ReadHostFile(const fs::path& relative) const
    {
        std::ifstream in(m_root / relative, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Must stay declared before m_root, whose initialiser asks the desktop for its C: folder.
    platform::testing::TestDesktop m_desktop;
    const fs::path m_root { m_desktop.DriveC() };
};

TEST_F(FilesTest, CreateWriteSeekAndRead)
{
    HFILE file = _lcreat("C:\\data.bin", 0);
    ASSERT_GT(file, 0);
    EXPECT_EQ(_lwrite(file, "hello world", 11), 11);
    // Moving by 0 from origin 1, the current position, changes nothing and so reports where the
    // file stands: 11 after the write.
    EXPECT_EQ(_llseek(file, 0, 1), 11);
    EXPECT_EQ(_llseek(file, 6, 0), 6);
    char buffer[16] = {};
    EXPECT_EQ(_lread(file, buffer, 5), 5);
    EXPECT_STREQ(buffer, "world");
    EXPECT_EQ(_lread(file, buffer, 5), 0); // at the end
    // Origin 2 counts from the end: 11 - 5 = 6. The next seek would land at 6 - 100, before the
    // start, and has to fail without moving the position, which the query after it confirms.
    EXPECT_EQ(_llseek(file, -5, 2), 6);
    EXPECT_EQ(_llseek(file, -100, 1), HFILE_ERROR);
    EXPECT_EQ(_llseek(file, 0, 1), 6);
    // Origins run from 0 to 2, so 3 is refused.
    EXPECT_EQ(_llseek(file, 0, 3), HFILE_ERROR);
    EXPECT_EQ(_lclose(file), 0);
    // The first close frees the handle, so closing it again is an error.
    EXPECT_EQ(_lclose(file), HFILE_ERROR);
    EXPECT_EQ(ReadHostFile("data.bin"), "hello world");
}

TEST_F(FilesTest, WriteOfZeroBytesTruncatesAtThePosition)
{
    HFILE file = _lcreat("C:\\cut.bin", 0);
    ASSERT_GT(file, 0);
    ASSERT_EQ(_lwrite(file, "0123456789", 10), 10);
    ASSERT_EQ(_llseek(file, 4, 0), 4);
    // A write of no bytes sets the end of the file at the current position: 10 bytes are cut to 4,
    // and the seek to the end then gives 4. The _hwrite below comes when the position is already
    // the end, so the length stays 4.
    EXPECT_EQ(_lwrite(file, "", 0), 0);
    EXPECT_EQ(_llseek(file, 0, 2), 4);
    EXPECT_EQ(_hwrite(file, "", 0), 0);
    ASSERT_EQ(_lclose(file), 0);
    EXPECT_EQ(ReadHostFile("cut.bin"), "0123");
}

TEST_F(FilesTest, CreateTruncatesAnExistingFile)
{
    WriteHostFile("Old.TXT", "previous content");
    // The name differs from the host file in case. If it were not matched to Old.TXT, a second
    // file would appear and the old content would still be there at the end.
    HFILE file = _lcreat("c:\\old.txt", 0);
    ASSERT_GT(file, 0);
    EXPECT_EQ(_llseek(file, 0, 2), 0);
    ASSERT_EQ(_lclose(file), 0);
    EXPECT_EQ(ReadHostFile("Old.TXT"), "");
}

TEST_F(FilesTest, OpenHonoursTheAccessMode)
{
    WriteHostFile("song.mid", "MThd");
    EXPECT_EQ(_lopen("C:\\missing.mid", OF_READ), HFILE_ERROR);
    // The access modes are 0 to 2 (read, write, read and write), so 3 is refused even though the
    // file exists. The next line shows that a folder cannot be opened as a file.
    EXPECT_EQ(_lopen("C:\\song.mid", 3), HFILE_ERROR);
    EXPECT_EQ(_lopen("C:\\", OF_READ), HFILE_ERROR);

    HFILE reader = _lopen("c:\\SONG.MID", OF_READ | OF_SHARE_DENY_WRITE);
    ASSERT_GT(reader, 0);
    char buffer[4];
    EXPECT_EQ(_lread(reader, buffer, 4), 4);
    EXPECT_EQ(_lwrite(reader, "x", 1), kReadError);
    ASSERT_EQ(_lclose(reader), 0);

    // A name without drive or folder is looked up in the current directory, here the root of C:.
    HFILE writer = _lopen("song.mid", OF_WRITE | OF_SHARE_EXCLUSIVE);
    ASSERT_GT(writer, 0);
    EXPECT_EQ(_lread(writer, buffer, 1), kReadError);
    // Opening for writing keeps the content and starts at position 0, so one byte turns "MThd"
    // into "RThd".
    EXPECT_EQ(_lwrite(writer, "R", 1), 1);
    ASSERT_EQ(_lclose(writer), 0);
    EXPECT_EQ(ReadHostFile("song.mid"), "RThd");
}

TEST_F(FilesTest, HugeReadAndWritePassSixtyFourKilobytes)
{
    // 100000 bytes do not fit a 16-bit count; one that wrapped would give 100000 - 65536 = 34464.
    std::vector<char> data(100000);
    // Neighbouring bytes differ by 7 modulo 256, so a dropped or doubled byte shifts the rest and
    // shows in the comparison.
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<char>(i * 7);
    HFILE file = _lcreat("C:\\big.bin", 0);
    ASSERT_GT(file, 0);
    EXPECT_EQ(_hwrite(file, data.data(), static_cast<LONG>(data.size())), 100000);
    ASSERT_EQ(_llseek(file, 0, 0), 0);
    std::vector<char> back(data.size());
    EXPECT_EQ(_hread(file, back.data(), static_cast<LONG>(back.size())), 100000);
    EXPECT_EQ(back, data);
    EXPECT_EQ(_hread(file, back.data(), -1), HFILE_ERROR);
    ASSERT_EQ(_lclose(file), 0);
}

TEST_F(FilesTest, HandlesAreSmallAndReused)
{
    HFILE first = _lcreat("C:\\one", 0);
    HFILE second = _lcreat("C:\\two", 0);
    ASSERT_GT(first, 0);
    ASSERT_GT(second, 0);
    EXPECT_NE(first, second);
    EXPECT_LT(first, 256);
    EXPECT_LT(second, 256);
    // The close has to come before the third create: the freed number is then handed out again
    // while the second file stays open.
    ASSERT_EQ(_lclose(first), 0);
    HFILE third = _lcreat("C:\\three", 0);
    EXPECT_EQ(third, first);
    EXPECT_EQ(_lclose(second), 0);
    EXPECT_EQ(_lclose(third), 0);
}

TEST_F(FilesTest, BadHandlesAreRefused)
{
    char buffer[4];
    // 0 and 2 are the usual numbers of standard input and standard error, which must not be
    // reachable as files. 999 lies above the limit of 256 that HandlesAreSmallAndReused expects.
    for (HFILE bad : { HFILE_ERROR, 0, 2, 999 }) {
        EXPECT_EQ(_lread(bad, buffer, 1), kReadError) << bad;
        EXPECT_EQ(_lwrite(bad, "x", 1), kReadError) << bad;
        EXPECT_EQ(_llseek(bad, 0, 0), HFILE_ERROR) << bad;
        EXPECT_EQ(_lclose(bad), HFILE_ERROR) << bad;
    }
}

TEST_F(FilesTest, OpenFileExistLooksInCurrentThenWindowsDirectory)
{
    WriteHostFile("WINDOWS/Found.INI", "w");
    OFSTRUCT info {};
    // The current directory has no such file yet, so the search goes on to the Windows directory.
    // The recorded path ends in the name as the caller spelled it, not in the host's "Found.INI".
    HFILE found = OpenFile("found.ini", &info, OF_EXIST);
    EXPECT_GT(found, 0);
    EXPECT_EQ(info.cBytes, sizeof(OFSTRUCT));
    EXPECT_EQ(info.nErrCode, 0);
    EXPECT_STREQ(info.szPathName, "C:\\WINDOWS\\found.ini");
    EXPECT_EQ(_lclose(found), HFILE_ERROR); // OF_EXIST closes what it opened

    // With the name now in both places, the current directory wins.
    WriteHostFile("found.ini", "c");
    EXPECT_GT(OpenFile("FOUND.INI", &info, OF_EXIST), 0);
    EXPECT_STREQ(info.szPathName, "C:\\FOUND.INI");
}

// One failing OpenFile call and what it leaves in the OFSTRUCT. The strings are held as bare
// pointers, so they must outlive the test run.
struct OpenFileErrorCase {
    const char* name;
    UINT style;
    UINT error;
    const char* pathName; // what szPathName holds afterwards
};

// GoogleTest finds this by argument type and uses it to show the parameter; without it the struct
// would be printed as raw bytes.
void PrintTo(const OpenFileErrorCase& c, std::ostream* out)
{
    *out << c.name << " style " << c.style;
}

class OpenFileErrorTest : public FilesTest, public ::testing::WithParamInterface<OpenFileErrorCase> { };

TEST_P(OpenFileErrorTest, ReportsTheDosError)
{
    const OpenFileErrorCase& c = GetParam();
    // Lets the case with access mode 3 fail on the mode, error 12, and not because the file is
    // missing.
    WriteHostFile("WINDOWS/present.txt", "x");
    OFSTRUCT info {};
    EXPECT_EQ(OpenFile(c.name, &info, c.style), HFILE_ERROR);
    EXPECT_EQ(info.nErrCode, c.error);
    EXPECT_STREQ(info.szPathName, c.pathName);
}

// 3 + 140 + 2 = 145 characters. These strings live at namespace scope so that the c_str() pointers
// in the cases stay valid.
const std::string kTooLong = "C:\\" + std::string(140, 'a') + "\\b";
// 3 + 124 = 127 characters, which with the terminator fill the 128 bytes of szPathName; one more
// letter no longer fits.
const std::string kLongestForOfstruct = "C:\\" + std::string(124, 'a');
const std::string kTooLongForOfstruct = kLongestForOfstruct + "a";

// The DOS errors are 2 for a missing file, 3 for a missing path, 5 for access denied and 12 for a
// bad access mode. A name that resolves leaves its full path behind even on failure; one that is
// too long, empty or on an unknown drive leaves an empty path.
INSTANTIATE_TEST_SUITE_P(Errors, OpenFileErrorTest,
    ::testing::Values(OpenFileErrorCase { "C:\\missing.txt", OF_EXIST, 2, "C:\\missing.txt" },
        OpenFileErrorCase { "missing.txt", OF_READ, 2, "C:\\missing.txt" },
        OpenFileErrorCase { "C:\\nodir\\x.txt", OF_READ, 3, "C:\\nodir\\x.txt" },
        OpenFileErrorCase { "C:\\nodir\\x.txt", OF_CREATE, 3, "C:\\nodir\\x.txt" },
        OpenFileErrorCase { "C:\\WINDOWS", OF_READ, 5, "C:\\WINDOWS" },
        OpenFileErrorCase { "C:\\WINDOWS", OF_DELETE, 5, "C:\\WINDOWS" },
        OpenFileErrorCase { "C:\\WINDOWS\\present.txt", 3, 12, "C:\\WINDOWS\\present.txt" },
        OpenFileErrorCase { kTooLong.c_str(), OF_EXIST, 3, "" },
        OpenFileErrorCase { kTooLongForOfstruct.c_str(), OF_PARSE, 3, "" },
        OpenFileErrorCase { "Q:\\x", OF_READ, 3, "" }, OpenFileErrorCase { "", OF_READ, 2, "" }));

// Opening a named pipe waits for its other end, and a device may never end: neither is a file the
// programs are given, and refusing them must not wait either.
TEST_F(FilesTest, PipesAndDevicesAreRefusedWithoutWaiting)
{
    // Nothing opens the other end, so a plain blocking open for reading would hang the test here.
    ASSERT_EQ(mkfifo((m_root / "PIPE.MID").c_str(), 0600), 0);
    for (const char* name : { "C:\\PIPE.MID", "Z:\\dev\\zero" }) {
        for (UINT style : { OF_EXIST, OF_READ, OF_WRITE, OF_READWRITE, OF_CREATE }) {
            OFSTRUCT info {};
            EXPECT_EQ(OpenFile(name, &info, style), HFILE_ERROR) << name << " style " << style;
            EXPECT_EQ(info.nErrCode, 5u) << name << " style " << style;
        }
        for (int mode : { OF_READ, OF_WRITE, OF_READWRITE })
            EXPECT_EQ(_lopen(name, mode), HFILE_ERROR) << name << " mode " << mode;
        EXPECT_EQ(_lcreat(name, 0), HFILE_ERROR) << name;
    }
    EXPECT_EQ(platform::ReadWholeFile(m_root / "PIPE.MID", 1024).status, platform::WholeFile::Status::Failed);
    EXPECT_EQ(platform::ReadWholeFile("/dev/zero", 1024).status, platform::WholeFile::Status::Failed);
    // The creating calls above must not have replaced the pipe with an ordinary file.
    EXPECT_TRUE(fs::is_fifo(m_root / "PIPE.MID"));
}

TEST_F(FilesTest, OpenFileParseOnlyFillsThePath)
{
    OFSTRUCT info {};
    // The folder "sub" does not exist: ".." is resolved in the text of the path, without looking
    // at the disk. Success is 0 here, as no file is opened.
    EXPECT_EQ(OpenFile("sub\\..\\x.txt", &info, OF_PARSE), 0);
    EXPECT_STREQ(info.szPathName, "C:\\x.txt");
    EXPECT_FALSE(fs::exists(m_root / "x.txt"));
    EXPECT_EQ(OpenFile(kLongestForOfstruct.c_str(), &info, OF_PARSE), 0);
    EXPECT_EQ(info.szPathName, kLongestForOfstruct);
}

TEST_F(FilesTest, OpenFileDeletes)
{
    WriteHostFile("Take.TMP", "x");
    OFSTRUCT info {};
    // Success is 1 and not a handle to close. The repeat fails with error 2 because the file is
    // gone.
    EXPECT_EQ(OpenFile("C:\\take.tmp", &info, OF_DELETE), 1);
    EXPECT_FALSE(fs::exists(m_root / "Take.TMP"));
    EXPECT_EQ(OpenFile("C:\\take.tmp", &info, OF_DELETE), HFILE_ERROR);
    EXPECT_EQ(info.nErrCode, 2);
}

TEST_F(FilesTest, OpenFileCreatesInTheCurrentDirectoryAndTruncates)
{
    fs::create_directories(m_root / "Songs");
    ASSERT_TRUE(platform::SetCurrentDosDirectory("C:\\SONGS"));
    // A file of the same name in the Windows directory, which OpenFile would find when searching;
    // creating must use the current directory and leave this one alone.
    WriteHostFile("WINDOWS/new.txt", "not this one");
    OFSTRUCT info {};
    HFILE file = OpenFile("new.txt", &info, OF_CREATE | OF_WRITE);
    ASSERT_GT(file, 0);
    EXPECT_STREQ(info.szPathName, "C:\\SONGS\\new.txt");
    EXPECT_EQ(_lwrite(file, "abc", 3), 3);
    ASSERT_EQ(_lclose(file), 0);
    EXPECT_EQ(ReadHostFile("Songs/new.txt"), "abc");
    EXPECT_EQ(ReadHostFile("WINDOWS/new.txt"), "not this one");

    // OF_CREATE on an existing file, reached through another spelling, empties it.
    file = OpenFile("C:\\songs\\NEW.TXT", &info, OF_CREATE);
    ASSERT_GT(file, 0);
    ASSERT_EQ(_lclose(file), 0);
    EXPECT_EQ(ReadHostFile("Songs/new.txt"), "");
}

TEST_F(FilesTest, OpenFileReopensByTheRecordedPath)
{
    WriteHostFile("WINDOWS/again.ini", "data");
    OFSTRUCT info {};
    ASSERT_GT(OpenFile("again.ini", &info, OF_EXIST), 0);
    // With OF_REOPEN the name may be null, since the path comes from the OFSTRUCT the earlier call
    // filled. The file is thus found in the Windows directory again.
    HFILE file = OpenFile(nullptr, &info, OF_READ | OF_REOPEN);
    ASSERT_GT(file, 0);
    EXPECT_STREQ(info.szPathName, "C:\\WINDOWS\\again.ini");
    char buffer[5] = {};
    EXPECT_EQ(_lread(file, buffer, 4), 4);
    EXPECT_STREQ(buffer, "data");
    EXPECT_EQ(_lclose(file), 0);
}

// Builds the expected name: number 0x1A2B with stem "k" gives "C:\TEMP\~k1A2B.TMP", and smaller
// numbers are padded with zeros to four digits.
std::string TempName(const char* stem, UINT number)
{
    char name[32];
    std::snprintf(name, sizeof name, "C:\\TEMP\\~%s%04X.TMP", stem, static_cast<unsigned>(number));
    return name;
}

TEST_F(FilesTest, TempFileNamesAreNewFilesWithAnUpperCaseExtension)
{
    char name[144];
    // Number 0 asks the call to choose a number itself, and in that case it also creates the empty
    // file.
    UINT first = GetTempFileName(0, "ksm", 0, name);
    ASSERT_NE(first, 0);
    EXPECT_EQ(name, TempName("ksm", first)); // "C:\TEMP\~ksm" + 4 upper-case hex digits + ".TMP"
    std::optional<fs::path> host = platform::DosPathToHost(name);
    ASSERT_TRUE(host.has_value());
    EXPECT_TRUE(fs::is_regular_file(*host));
    EXPECT_EQ(fs::file_size(*host), 0u);

    // A number whose file already exists is passed over.
    UINT taken = static_cast<UINT>(first + 1);
    std::optional<fs::path> takenHost = platform::DosPathToHost(TempName("ksm", taken).c_str());
    ASSERT_TRUE(takenHost.has_value());
    std::ofstream(*takenHost) << "someone else's";
    // Just the first three letters of the prefix count, so "ksmore" yields another "~ksm" name and
    // competes for the same numbers.
    UINT second = GetTempFileName(0, "ksmore", 0, name);
    EXPECT_NE(second, first);
    EXPECT_NE(second, taken);
    EXPECT_EQ(name, TempName("ksm", second));
}

TEST_F(FilesTest, TempFileNameWithAGivenNumberOnlyFormsTheName)
{
    char name[144];
    // A number other than 0 is used as given and returned, and no file is made.
    EXPECT_EQ(GetTempFileName(0, "k", 0x1A2B, name), 0x1A2B);
    EXPECT_STREQ(name, "C:\\TEMP\\~k1A2B.TMP");
    std::optional<fs::path> host = platform::DosPathToHost(name);
    ASSERT_TRUE(host.has_value());
    EXPECT_FALSE(fs::exists(*host));

    // A prefix with a backslash would lead into another folder; it is refused with 0 and an empty
    // name.
    EXPECT_EQ(GetTempFileName(0, "a\\b", 0, name), 0);
    EXPECT_STREQ(name, "");
}

} // namespace
