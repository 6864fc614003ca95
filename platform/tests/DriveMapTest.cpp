/*
 * Checks the translation between DOS paths and host paths in both directions, along with the
 * current directory, the Windows directory calls and the default place of C:. The fixture builds a
 * small mixed-case tree under a temporary C:, and the parameterised suites derive from it, so each
 * case starts from the same folders. Tests that depend on a current directory set it before
 * resolving a path. The last test needs no desktop and changes environment variables through a
 * guard that restores them.
 */
#include "platform/Drives.h"

#include "platform/testing/TestDesktop.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Each test runs on a fresh desktop whose C: is a temporary folder.
class DriveMapTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The mixed case matters: the tests ask for these names in other cases and expect the
        // spelling on disk back.
        fs::create_directories(m_root / "WINDOWS");
        std::ofstream(m_root / "WINDOWS" / "Kesmo.INI") << "[x]\n";
        fs::create_directories(m_root / "Songs" / "Rock");
    }

    platform::testing::TestDesktop m_desktop;
    // Members are initialised in declaration order, so this must stay below m_desktop, whose
    // folder it reads.
    const fs::path m_root { m_desktop.DriveC() };
};

TEST_F(DriveMapTest, CreatesWindowsSystemAndTempFoldersOnFirstUse)
{
    fs::remove_all(m_root / "WINDOWS");
    // Resolving an unrelated path is enough to bring the folders back; the file named need not
    // exist.
    ASSERT_TRUE(platform::DosPathToHost("C:\\anything").has_value());
    EXPECT_TRUE(fs::is_directory(m_root / "WINDOWS"));
    EXPECT_TRUE(fs::is_directory(m_root / "WINDOWS" / "SYSTEM"));
    EXPECT_TRUE(fs::is_directory(m_root / "TEMP"));
}

struct DosToHostCase {
    const char* current;
    const char* dosPath;
    const char* expected; // relative to C:'s folder; null when refused
};

// GoogleTest finds this by argument type and uses it to name the case in its output, in place of a
// dump of the struct's bytes.
void PrintTo(const DosToHostCase& c, std::ostream* out)
{
    *out << c.current << " + " << c.dosPath;
}

class DosToHostTest : public DriveMapTest, public ::testing::WithParamInterface<DosToHostCase> { };

TEST_P(DosToHostTest, MapsToHostPath)
{
    const DosToHostCase& c = GetParam();
    ASSERT_TRUE(platform::SetCurrentDosDirectory(c.current));
    std::optional<fs::path> host = platform::DosPathToHost(c.dosPath);
    if (c.expected == nullptr) {
        // The streamed value is evaluated only if the expectation fails, and then the optional
        // holds a path.
        EXPECT_FALSE(host.has_value()) << *host;
        return;
    }
    ASSERT_TRUE(host.has_value());
    EXPECT_EQ(*host, m_root / c.expected);
}

INSTANTIATE_TEST_SUITE_P(Paths, DosToHostTest,
    ::testing::Values(DosToHostCase { "C:\\", "c:\\windows\\KESMO.ini", "WINDOWS/Kesmo.INI" },
        DosToHostCase { "C:\\", "C:/songs/rock/New.mid", "Songs/Rock/New.mid" },
        DosToHostCase { "C:\\", "C:\\Songs\\..\\WINDOWS\\.\\kesmo.ini", "WINDOWS/Kesmo.INI" },
        DosToHostCase { "C:\\", "C:\\..\\..\\windows", "WINDOWS" },
        DosToHostCase { "C:\\", "C:\\NoSuch\\Dir\\File.TXT", "NoSuch/Dir/File.TXT" },
        DosToHostCase { "C:\\SONGS", "rock\\a.mid", "Songs/Rock/a.mid" },
        DosToHostCase { "C:\\SONGS\\ROCK", "..\\..\\WINDOWS", "WINDOWS" },
        DosToHostCase { "C:\\SONGS", "\\windows\\x.ini", "WINDOWS/x.ini" },
        DosToHostCase { "C:\\SONGS", "C:rock", "Songs/Rock" }, DosToHostCase { "C:\\", "Q:\\a", nullptr },
        DosToHostCase { "C:\\", "1:\\a", nullptr }, DosToHostCase { "C:\\", "", nullptr }));

TEST_F(DriveMapTest, FullDosPathIsNormalised)
{
    ASSERT_TRUE(platform::SetCurrentDosDirectory("c:\\songs"));
    EXPECT_EQ(platform::FullDosPath("rock\\..\\x.mid"), "C:\\songs\\x.mid");
    // Doubled and trailing separators go, and only the drive letter changes case. A bare root
    // keeps its backslash, as the Z: line shows.
    EXPECT_EQ(platform::FullDosPath("c:/a//b/"), "C:\\a\\b");
    EXPECT_EQ(platform::FullDosPath("c:a//b/"), "C:\\songs\\a\\b");
    EXPECT_EQ(platform::FullDosPath("z:\\"), "Z:\\");
}

TEST_F(DriveMapTest, RefusesPathsLongerThanTheProgramsBuffers)
{
    // Three characters of root and 140 of name make 143, the longest path accepted.
    std::string longest = "C:\\" + std::string(140, 'a');
    ASSERT_EQ(longest.size(), platform::kMaxDosPath);
    EXPECT_TRUE(platform::DosPathToHost(longest.c_str()).has_value());
    EXPECT_FALSE(platform::DosPathToHost((longest + "a").c_str()).has_value());

    // The limit applies to the full form, not to what was written.
    ASSERT_TRUE(platform::SetCurrentDosDirectory("C:\\WINDOWS"));
    // "C:\WINDOWS\" adds 11 characters, so 133 more make 144 and are refused, while 132 make
    // exactly 143.
    EXPECT_FALSE(platform::DosPathToHost(std::string(133, 'b').c_str()).has_value());
    EXPECT_TRUE(platform::DosPathToHost(std::string(132, 'b').c_str()).has_value());
}

TEST_F(DriveMapTest, ZIsTheLinuxRootLookedUpIgnoringCase)
{
    EXPECT_EQ(platform::DosPathToHost("Z:\\"), fs::path("/"));
    // C:'s folder lies on the Linux root too; reach it through Z: with the case changed.
    std::string viaZ = "Z:" + m_root.string() + "/SONGS/ROCK";
    for (char& c : viaZ) {
        if (c == '/')
            c = '\\';
    }
    // The result has the spelling on disk, although the path went in with its last two folders in
    // capitals.
    EXPECT_EQ(platform::DosPathToHost(viaZ.c_str()), m_root / "Songs" / "Rock");
}

TEST_F(DriveMapTest, DrivesCanBeMappedAndUnmapped)
{
    platform::SetDriveRoot('d', m_root / "Songs");
    EXPECT_EQ(platform::DosPathToHost("D:\\rock"), m_root / "Songs" / "Rock");
    // An empty root unmaps the drive. The letter's case does not matter: 'd' mapped it and 'D'
    // removes it.
    platform::SetDriveRoot('D', {});
    EXPECT_FALSE(platform::DosPathToHost("D:\\rock").has_value());
}

struct HostToDosCase {
    const char* hostPath; // a leading '@' stands for C:'s folder
    const char* expected; // null when refused
};

void PrintTo(const HostToDosCase& c, std::ostream* out)
{
    *out << c.hostPath;
}

class HostToDosTest : public DriveMapTest, public ::testing::WithParamInterface<HostToDosCase> { };

TEST_P(HostToDosTest, FormsDosPath)
{
    const HostToDosCase& c = GetParam();
    std::string host = c.hostPath;
    if (host.front() == '@')
        host = m_root.string() + host.substr(1);
    char buffer[200];
    // The filler shows that a refused conversion leaves the first byte of the buffer alone.
    std::memset(buffer, 'x', sizeof buffer);
    bool converted = platform::HostPathToDos(host, buffer, sizeof buffer);
    if (c.expected == nullptr) {
        EXPECT_FALSE(converted);
        EXPECT_EQ(buffer[0], 'x');
        return;
    }
    ASSERT_TRUE(converted);
    EXPECT_STREQ(buffer, c.expected);
}

// Paths inside C:'s folder come out as C: rather than Z:, though both drives reach them. A
// backslash within a host name is refused, since DOS would read it as a separator.
INSTANTIATE_TEST_SUITE_P(Paths, HostToDosTest,
    ::testing::Values(HostToDosCase { "/home/u/a.mid", "Z:\\home\\u\\a.mid" }, HostToDosCase { "/", "Z:\\" },
        HostToDosCase { "/home/u/../v/./b.mid", "Z:\\home\\v\\b.mid" },
        HostToDosCase { "@/WINDOWS/x.ini", "C:\\WINDOWS\\x.ini" }, HostToDosCase { "@", "C:\\" },
        HostToDosCase { "@/", "C:\\" }, HostToDosCase { "/home/u/back\\slash", nullptr },
        HostToDosCase { "", nullptr }));

TEST_F(DriveMapTest, HostPathToDosNeverTruncates)
{
    const std::string expected = "Z:\\home\\u\\a.mid";
    std::string buffer(expected.size() + 1, 'x');
    // Room for the 15 characters but not for the terminator: the call fails and writes nothing.
    // One more byte is enough.
    EXPECT_FALSE(platform::HostPathToDos("/home/u/a.mid", buffer.data(), expected.size()));
    EXPECT_EQ(buffer, std::string(expected.size() + 1, 'x'));
    EXPECT_TRUE(platform::HostPathToDos("/home/u/a.mid", buffer.data(), buffer.size()));
    EXPECT_STREQ(buffer.c_str(), expected.c_str());

    char large[1024];
    // The buffer is ample, but "Z:\" and 150 characters make 153, over the DOS path limit.
    EXPECT_FALSE(platform::HostPathToDos("/" + std::string(150, 'n'), large, sizeof large));
}

TEST_F(DriveMapTest, CurrentDirectoryMustExist)
{
    char buffer[144];
    EXPECT_EQ(platform::GetCurrentDosDirectory(buffer, sizeof buffer), 3);
    EXPECT_STREQ(buffer, "C:\\");

    ASSERT_TRUE(platform::SetCurrentDosDirectory("c:\\songs\\rock"));
    EXPECT_EQ(platform::GetCurrentDosDirectory(buffer, sizeof buffer), 13);
    // The directory is reported as it was typed, not as Songs\Rock is spelled on disk.
    EXPECT_STREQ(buffer, "C:\\songs\\rock");

    EXPECT_FALSE(platform::SetCurrentDosDirectory("C:\\missing"));
    // This exists but is a file, so it cannot become the current directory.
    EXPECT_FALSE(platform::SetCurrentDosDirectory("C:\\WINDOWS\\KESMO.INI"));
    EXPECT_FALSE(platform::SetCurrentDosDirectory("Q:\\"));
    EXPECT_FALSE(platform::SetCurrentDosDirectory(nullptr));
    // The refused changes above left the earlier directory in force.
    EXPECT_EQ(platform::GetCurrentDosDirectory(buffer, sizeof buffer), 13);

    char small[4] = "xyz";
    // When the buffer is too small the result is the size needed with the terminator, 13 + 1, and
    // the buffer keeps its contents.
    EXPECT_EQ(platform::GetCurrentDosDirectory(small, sizeof small), 14);
    EXPECT_STREQ(small, "xyz");
}

struct DirectoryCase {
    // The two calls under test share this signature, so one test body serves both.
    UINT (*call)(LPSTR, UINT);
    const char* expected;
};

void PrintTo(const DirectoryCase& c, std::ostream* out)
{
    *out << c.expected;
}

class DirectoryCallTest : public DriveMapTest, public ::testing::WithParamInterface<DirectoryCase> { };

TEST_P(DirectoryCallTest, CopiesOrReportsTheSizeNeeded)
{
    const DirectoryCase& c = GetParam();
    const UINT length = static_cast<UINT>(std::strlen(c.expected));
    char buffer[144];
    EXPECT_EQ(c.call(buffer, sizeof buffer), length);
    EXPECT_STREQ(buffer, c.expected);

    // Exactly one byte short, as the terminator has no room. For "C:\WINDOWS" the length is 10 and
    // the call answers 11.
    std::string tooSmall(length, 'x');
    EXPECT_EQ(c.call(tooSmall.data(), length), length + 1);
    EXPECT_EQ(tooSmall, std::string(length, 'x'));
    EXPECT_EQ(c.call(nullptr, 0), length + 1);
}

INSTANTIATE_TEST_SUITE_P(Directories, DirectoryCallTest,
    ::testing::Values(DirectoryCase { GetWindowsDirectory, "C:\\WINDOWS" },
        DirectoryCase { GetSystemDirectory, "C:\\WINDOWS\\SYSTEM" }));

// Sets or clears an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value)
        : m_name(name)
    {
        const char* old = std::getenv(name);
        // The old value is copied, because the pointer from getenv may not survive the change
        // below.
        if (old != nullptr)
            m_old = old;
        if (value != nullptr)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv()
    {
        // A variable that was unset is removed again rather than left empty.
        if (m_old)
            ::setenv(m_name, m_old->c_str(), 1);
        else
            ::unsetenv(m_name);
    }
    // A copy would restore the variable a second time, perhaps after a later change.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the guard; string literals do.
    const char* m_name;
    std::optional<std::string> m_old;
};

TEST(DefaultDriveCRootTest, FollowsXdgConfigHomeElseHome)
{
    // Stays set for the whole test, while each inner guard ends before the next one changes
    // XDG_CONFIG_HOME.
    ScopedEnv home("HOME", "/home/someone");
    {
        ScopedEnv config("XDG_CONFIG_HOME", "/srv/config");
        EXPECT_EQ(platform::DefaultDriveCRoot(), fs::path("/srv/config/qorsuite/drive_c"));
    }
    {
        // A relative XDG_CONFIG_HOME is ignored, and the path falls back to .config under HOME
        // just as when the variable is unset.
        ScopedEnv config("XDG_CONFIG_HOME", "relative/config");
        EXPECT_EQ(platform::DefaultDriveCRoot(), fs::path("/home/someone/.config/qorsuite/drive_c"));
    }
    ScopedEnv config("XDG_CONFIG_HOME", nullptr);
    EXPECT_EQ(platform::DefaultDriveCRoot(), fs::path("/home/someone/.config/qorsuite/drive_c"));
}

} // namespace
