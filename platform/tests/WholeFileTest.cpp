// Replacing a whole file: which links a save follows, and a save past the file-size limit.

#include "kernel/files/LinkFollowing.h"
#include "platform/WholeFile.h"
#include "platform/testing/TestDesktop.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Plain numbers for the rule under test; no such accounts need to exist on the machine.
constexpr uid_t kUser = 1000;
constexpr uid_t kOther = 1001;
constexpr uid_t kRoot = 0;
constexpr mode_t kShared = 01777; // /tmp
constexpr mode_t kWritableByAll = 0777;
// Sticky, but writable by its owner alone, so the restriction for shared folders does not apply.
constexpr mode_t kStickyOnly = 01755;
constexpr mode_t kPrivate = 0755;

struct LinkCase {
    const char* what;
    uid_t linkOwner;
    uid_t folderOwner;
    mode_t folderMode;
    uid_t user;
    bool followed;
};

// A link is refused when the folder is both sticky and writable by all, and the link belongs
// neither to the user saving nor to the folder's owner. If one of these conditions fails, it is
// followed. Being the superuser is no exception: user 0 is refused the link of user 1001 in /tmp.
TEST(LinkFollowingTest, ALinkIsFollowedAsTheKernelRuleForStickyFoldersWould)
{
    const LinkCase cases[] = {
        { "the user's own link in /tmp", kUser, kRoot, kShared, kUser, true },
        { "another user's link in /tmp", kOther, kRoot, kShared, kUser, false },
        { "another user's link in /tmp, saving as the superuser", kOther, kRoot, kShared, kRoot, false },
        { "the folder owner's link in a shared folder", kOther, kOther, kShared, kUser, true },
        { "the superuser's link in /tmp", kRoot, kRoot, kShared, kUser, true },
        { "another user's link in a folder all may write, not sticky", kOther, kRoot, kWritableByAll, kUser, true },
        { "another user's link in a sticky folder only its owner writes", kOther, kRoot, kStickyOnly, kUser, true },
        { "another user's link in his own folder", kOther, kOther, kPrivate, kUser, true },
    };
    for (const LinkCase& c : cases)
        EXPECT_EQ(platform::MayFollowLink(c.linkOwner, c.folderOwner, c.folderMode, c.user), c.followed) << c.what;
}

class WholeFileTest : public ::testing::Test {
protected:
    // A file that cannot be opened reads as an empty string, so comparing with known text also
    // shows that the file exists.
    static std::string TextOf(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    platform::testing::TestDesktop m_desktop;
    // Initialised from the desktop, so it must stay declared after it.
    const fs::path m_root { m_desktop.DriveC() };
};

TEST_F(WholeFileTest, TheUsersOwnLinkInASharedFolderIsStillFollowed)
{
    const fs::path shared = m_root / "shared";
    fs::create_directory(shared);
    // Set separately because creating the folder does not give it the sticky bit, and the
    // process's umask may take away write permission.
    ASSERT_EQ(::chmod(shared.c_str(), kShared), 0);
    const fs::path song = m_root / "SONG.MID";
    // The temporary stream closes at the end of the statement, so the text is in the file before
    // the save begins.
    std::ofstream(song) << "earlier";
    fs::create_symlink(song, shared / "LINK.MID");
    // A relative target is looked up from the folder that holds the link, so the save goes from
    // CHAIN.MID to LINK.MID beside it and then to SONG.MID.
    fs::create_symlink("LINK.MID", shared / "CHAIN.MID");

    ASSERT_TRUE(platform::ReplaceWholeFile(shared / "CHAIN.MID", "saved"));
    EXPECT_EQ(TextOf(song), "saved");
    // The new text must land in the final target; a save that put a file over either link would
    // lose the link.
    EXPECT_TRUE(fs::is_symlink(shared / "LINK.MID"));
    EXPECT_TRUE(fs::is_symlink(shared / "CHAIN.MID"));
}

TEST_F(WholeFileTest, AnotherUsersLinkInASharedFolderIsNotFollowed)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only the superuser can make a link another user's";
    const fs::path shared = m_root / "shared";
    fs::create_directory(shared);
    ASSERT_EQ(::chmod(shared.c_str(), kShared), 0);
    const fs::path precious = m_root / "PRECIOUS.INI";
    std::ofstream(precious) << "precious";
    const fs::path planted = shared / "SAVED.MID";
    fs::create_symlink(precious, planted);
    // lchown changes the link itself, where chown would follow it and change PRECIOUS.INI. The new
    // owner is neither the superuser running the test nor the folder's owner, so the link is
    // refused.
    ASSERT_EQ(::lchown(planted.c_str(), 4321, 4321), 0);

    EXPECT_FALSE(platform::ReplaceWholeFile(planted, "saved"));
    EXPECT_EQ(TextOf(precious), "precious");
    EXPECT_TRUE(fs::is_symlink(planted));
    // The one entry is the link itself, so no temporary file stays behind after the refusal.
    EXPECT_EQ(std::distance(fs::directory_iterator(shared), {}), 1) << "nothing is written beside it";
}

// A.MID leads to B.MID and back again. The save has to give up and report failure instead of going
// round, and it leaves both links alone.
TEST_F(WholeFileTest, ALinkChainThatNeverEndsIsNoFile)
{
    fs::create_symlink("B.MID", m_root / "A.MID");
    fs::create_symlink("A.MID", m_root / "B.MID");
    EXPECT_FALSE(platform::ReplaceWholeFile(m_root / "A.MID", "saved"));
    EXPECT_TRUE(fs::is_symlink(m_root / "A.MID"));
    EXPECT_TRUE(fs::is_symlink(m_root / "B.MID"));
}

// The child lowers its soft limit to 1024 bytes and saves 4096, so the write must fail part of the
// way. Exit code 0 means the save reported failure, the old text survived and the folder has as
// many entries as before; 1 means one of these did not hold, and 2 that the limit could not be
// set. Death by the signal would not match 0 either.
TEST_F(WholeFileTest, ASavePastTheFileSizeLimitFailsAsOnAFullDiskAndLeavesNoTemporaryFile)
{
    // This style runs the test program afresh for the child instead of continuing from a bare
    // fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // In a child of its own: the limit and the signal it raises belong to the whole process.
    EXPECT_EXIT(
        {
            const fs::path song = m_root / "BIG.MID";
            std::ofstream(song) << "earlier";
            const auto before = std::distance(fs::directory_iterator(m_root), {});
            rlimit limit {};
            if (::getrlimit(RLIMIT_FSIZE, &limit) != 0)
                std::exit(2);
            limit.rlim_cur = 1024;
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
                std::exit(2);
            const bool saved = platform::ReplaceWholeFile(song, std::string(4096, 'x'));
            const bool kept = TextOf(song) == "earlier";
            const bool tidy = std::distance(fs::directory_iterator(m_root), {}) == before;
            std::exit(!saved && kept && tidy ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
