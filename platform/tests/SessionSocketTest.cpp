// A program started from the shell hands its command line to the user's running desktop.

#include "kernel/SessionSocket.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class SessionSocketTest : public ::testing::Test {
protected:
    SessionSocketTest()
        : m_dir(std::filesystem::temp_directory_path() / ("qor-session-" + std::to_string(getpid())))
    {
        std::filesystem::remove_all(m_dir);
        setenv("QOR_SESSION_DIR", m_dir.c_str(), 1);
    }
    ~SessionSocketTest() override
    {
        unsetenv("QOR_SESSION_DIR");
        std::filesystem::remove_all(m_dir);
    }

    std::filesystem::path m_dir;
};

TEST_F(SessionSocketTest, CommandLineReachesTheListeningDesktop)
{
    EXPECT_FALSE(platform::SessionSocket::HandOver("HELLO")) << "no desktop listens yet";

    std::mutex mutex;
    std::condition_variable arrived;
    std::string received;
    platform::SessionSocket socket;
    ASSERT_TRUE(socket.Listen([&](const std::string& line) {
        std::lock_guard lock(mutex);
        received = line;
        arrived.notify_all();
    }));
    EXPECT_EQ(std::filesystem::status(m_dir).permissions() & std::filesystem::perms::all, std::filesystem::perms::owner_all);
    ASSERT_TRUE(platform::SessionSocket::HandOver("KESMO Z:\\home\\song.mid"));
    std::unique_lock lock(mutex);
    arrived.wait(lock, [&] { return !received.empty(); });
    EXPECT_EQ(received, "KESMO Z:\\home\\song.mid");
}

TEST_F(SessionSocketTest, FolderOthersCanEnterIsRefused)
{
    std::filesystem::create_directories(m_dir);
    chmod(m_dir.c_str(), 0755);
    platform::SessionSocket socket;
    EXPECT_FALSE(socket.Listen([](const std::string&) { }));
    EXPECT_FALSE(platform::SessionSocket::HandOver("HELLO"));
}

} // namespace
