// The run time's path calls: splitting a path, and the current directory and drive.

#include "platform/RuntimePaths.h"

#include "platform/Drives.h"
#include "platform/testing/TestDesktop.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

namespace {

// A path and the four parts expected of it. The drive keeps its colon, the directory its closing
// slash and the extension its dot, so the parts joined in order give the path again.
struct SplitCase {
    const char* path;
    const char* drive;
    const char* dir;
    const char* name;
    const char* ext;
};

class SplitPathTest : public ::testing::TestWithParam<SplitCase> { };

TEST_P(SplitPathTest, SplitsIntoDriveDirectoryNameAndExtension)
{
    const SplitCase& c = GetParam();
    // The sizes include the NUL, so ext takes a dot and up to four characters. These must stay
    // arrays, as sizeof below gives the call their lengths.
    char drive[5], dir[146], name[20], ext[6];
    ASSERT_EQ(_splitpath_s(c.path, drive, sizeof drive, dir, sizeof dir, name, sizeof name, ext, sizeof ext), 0);
    EXPECT_STREQ(drive, c.drive);
    EXPECT_STREQ(dir, c.dir);
    EXPECT_STREQ(name, c.name);
    EXPECT_STREQ(ext, c.ext);
}

// The extension starts at the last dot of the file name: "A.B.WAV" gives "A.B" and ".WAV", while
// the dot in "DIR.X" belongs to the directory and doesn't count. Forward slashes split a path just
// as backslashes do.
INSTANTIATE_TEST_SUITE_P(Paths, SplitPathTest,
    ::testing::Values(SplitCase { "C:\\MUSIC\\SONG.MID", "C:", "\\MUSIC\\", "SONG", ".MID" },
        SplitCase { "SONG", "", "", "SONG", "" }, SplitCase { "C:", "C:", "", "", "" },
        SplitCase { "C:\\MUSIC\\", "C:", "\\MUSIC\\", "", "" },
        SplitCase { "D:REL\\A.B.WAV", "D:", "REL\\", "A.B", ".WAV" },
        SplitCase { "C:\\DIR.X\\NOEXT", "C:", "\\DIR.X\\", "NOEXT", "" },
        SplitCase { "a/b/c.txt", "", "a/b/", "c", ".txt" }, SplitCase { "", "", "", "", "" }));

TEST(SplitPath, APartTooLongForItsBufferEmptiesEveryPart)
{
    char drive[5], dir[146], name[20], ext[6];
    // The name has 23 characters and needs 24 bytes where 20 are given. The drive and the
    // directory would fit, but they are emptied too, so a caller can't use half a result.
    EXPECT_EQ(_splitpath_s("C:\\MUSIC\\AVERYLONGFILENAMEINDEED.MID", drive, sizeof drive, dir, sizeof dir, name,
                  sizeof name, ext, sizeof ext),
        ERANGE);
    EXPECT_STREQ(drive, "");
    EXPECT_STREQ(dir, "");
    EXPECT_STREQ(name, "");
    EXPECT_STREQ(ext, "");
    // ".LONGEXT" needs 9 bytes and ext has 6. The parts passed as null are not wanted and play no
    // role in the error.
    EXPECT_EQ(_splitpath_s("C:\\A.LONGEXT", nullptr, 0, nullptr, 0, name, sizeof name, ext, sizeof ext), ERANGE);
    EXPECT_EQ(_splitpath_s(nullptr, drive, sizeof drive, dir, sizeof dir, name, sizeof name, ext, sizeof ext), EINVAL);
}

TEST(SplitPath, PartsNotWantedAreLeftAlone)
{
    char name[20];
    // A null buffer with size 0 marks a part as not wanted.
    ASSERT_EQ(_splitpath_s("C:\\A\\B.WAV", nullptr, 0, nullptr, 0, name, sizeof name, nullptr, 0), 0);
    EXPECT_STREQ(name, "B");
}

class CurrentDirectoryTest : public ::testing::Test {
protected:
    // The body runs after m_desktop is built, although that is declared below, so the folder
    // standing for drive C is there to take the directories.
    CurrentDirectoryTest() { std::filesystem::create_directories(m_desktop.DriveC() / "MUSIC" / "ROCK"); }

    platform::testing::TestDesktop m_desktop;
};

TEST_F(CurrentDirectoryTest, ChangesDirectoryAndDrive)
{
    char cwd[146];
    ASSERT_EQ(_chdir("C:\\MUSIC"), 0);
    ASSERT_NE(_getcwd(cwd, sizeof cwd), nullptr);
    EXPECT_STREQ(cwd, "C:\\MUSIC");
    // A path without drive or leading slash is taken from the current directory, C:\MUSIC.
    ASSERT_EQ(_chdir("ROCK"), 0);
    EXPECT_STREQ(_getcwd(cwd, sizeof cwd), "C:\\MUSIC\\ROCK");
    EXPECT_EQ(_chdir("C:\\NOWHERE"), -1);
    EXPECT_STREQ(_getcwd(cwd, sizeof cwd), "C:\\MUSIC\\ROCK") << "a refused change keeps the directory";
    // Drives count from 1 for A, so C is 3, D is 4 and Q is 17.
    EXPECT_EQ(_getdrive(), 3);

    // D shows the same host folder as C:\MUSIC, but the current directory is told in terms of the
    // drive, hence "D:\".
    platform::SetDriveRoot('D', m_desktop.DriveC() / "MUSIC");
    ASSERT_EQ(_chdrive(4), 0);
    EXPECT_STREQ(_getcwd(cwd, sizeof cwd), "D:\\");
    EXPECT_EQ(_getdrive(), 4);
    EXPECT_EQ(_chdrive(17), -1) << "Q: is not mapped";
    EXPECT_EQ(_chdrive(0), -1);
    EXPECT_EQ(_chdrive(3), 0);
    // The change of drive lands in the root: C's earlier directory, \MUSIC\ROCK, is not
    // remembered.
    EXPECT_STREQ(_getcwd(cwd, sizeof cwd), "C:\\");
    platform::SetDriveRoot('D', {});
}

TEST_F(CurrentDirectoryTest, ShortBufferGetsNothing)
{
    // "C:\MUSIC\ROCK" needs 14 bytes with its NUL. The 6-byte buffer is left as it was, not
    // emptied as the split parts are, and a null buffer gets null back.
    ASSERT_EQ(_chdir("C:\\MUSIC\\ROCK"), 0);
    char small[6] = "keep";
    EXPECT_EQ(_getcwd(small, sizeof small), nullptr);
    EXPECT_STREQ(small, "keep");
    EXPECT_EQ(_getcwd(nullptr, 10), nullptr);
}

} // namespace
