// A save never writes through something another user planted, never replaces a file the user may not
// write, and leaves the saved file with the mode and owner the old one had.

#include "SongFileTest.h"

#include "sequencer/songfile/SongFile.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr const char* kEarlier = "the user's earlier song";

class SafeSaveTest : public SongFileTest {
protected:
    void SetUp() override
    {
        SongFileTest::SetUp();
        std::ofstream(HostPath("SAVED.MID"), std::ios::binary) << kEarlier;
    }
    static std::string TextOf(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    uint8_t Save() { return SaveSongFile(DosPath("SAVED.MID").c_str(), kFormatStandard, TheSong()); }
    struct stat Stat(const std::string& name)
    {
        struct stat info { };
        EXPECT_EQ(::stat(HostPath(name).c_str(), &info), 0);
        return info;
    }
    size_t FilesOnDrive() const
    {
        return static_cast<size_t>(std::distance(fs::directory_iterator(m_desktop.DriveC()), {}));
    }
};

TEST_F(SafeSaveTest, ReadOnlyFileIsLeftAsItWas)
{
    ASSERT_EQ(::chmod(HostPath("SAVED.MID").c_str(), 0444), 0);
    const size_t files = FilesOnDrive();
    EXPECT_EQ(Save(), SAVE_NOT_CREATED);
    EXPECT_EQ(TextOf(HostPath("SAVED.MID")), kEarlier);
    EXPECT_EQ(Stat("SAVED.MID").st_mode & 07777, 0444u);
    EXPECT_EQ(FilesOnDrive(), files) << "no temporary file is left behind";
}

TEST_F(SafeSaveTest, SavedFileKeepsTheModeAndOwnerOfTheOldOne)
{
    ASSERT_EQ(::chmod(HostPath("SAVED.MID").c_str(), 0640), 0);
    // Only the superuser can hand a file to another user, and only he can keep it that user's.
    const bool asSuperuser = ::geteuid() == 0;
    const uid_t owner = asSuperuser ? 4321 : ::geteuid();
    const gid_t group = asSuperuser ? 4321 : ::getegid();
    ASSERT_EQ(::chown(HostPath("SAVED.MID").c_str(), owner, group), 0);
    EXPECT_EQ(Save(), SAVE_OK);
    EXPECT_NE(TextOf(HostPath("SAVED.MID")), kEarlier);
    const struct stat saved = Stat("SAVED.MID");
    EXPECT_EQ(saved.st_mode & 07777, 0640u);
    EXPECT_EQ(saved.st_uid, owner);
    EXPECT_EQ(saved.st_gid, group);
}

TEST_F(SafeSaveTest, LinksPlantedAtTemporaryNamesAreNotFollowed)
{
    // Another user who may write the folder points every name a save could once be expected to use
    // at a file of the user's.
    const fs::path victim = m_desktop.DriveC() / "victim";
    fs::create_directory(victim);
    std::ofstream(victim / "KESMO.INI", std::ios::binary) << "precious";
    for (int attempt = 0; attempt < 4; ++attempt) {
        fs::create_symlink(victim / "KESMO.INI", HostPath(".SAVED.MID." + std::to_string(attempt) + ".tmp"));
        fs::create_symlink(victim / "KESMO.INI", HostPath("SAVED.MID." + std::to_string(attempt) + ".tmp"));
    }
    EXPECT_EQ(Save(), SAVE_OK);
    EXPECT_EQ(TextOf(victim / "KESMO.INI"), "precious");
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(HostPath("SAVED.MID"))));
    EXPECT_EQ(FixtureBytes("empty-standard.hex"), [&] {
        const std::string text = TextOf(HostPath("SAVED.MID"));
        return Bytes(text.begin(), text.end());
    }());
}

} // namespace
