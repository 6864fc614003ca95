// A program started from the shell hands its command line to the user's running desktop.

#include "kernel/SessionSocket.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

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

    // A listener that keeps every command line it is handed.
    [[nodiscard]] bool Listen(platform::SessionSocket& socket)
    {
        return socket.Listen([this](const std::string& line) {
            std::lock_guard lock(m_mutex);
            m_received.push_back(line);
            m_arrived.notify_all();
        });
    }
    void WaitForLines(size_t count)
    {
        std::unique_lock lock(m_mutex);
        m_arrived.wait(lock, [&] { return m_received.size() >= count; });
    }
    std::vector<std::string> Received()
    {
        std::lock_guard lock(m_mutex);
        return m_received;
    }
    // A client of the socket that does only what the test tells it.
    int RawClient() const
    {
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        const std::string path = (m_dir / "desktop.sock").string();
        EXPECT_LT(path.size(), sizeof address.sun_path);
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
        int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        EXPECT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        return fd;
    }

    std::filesystem::path m_dir;
    std::mutex m_mutex;
    std::condition_variable m_arrived;
    std::vector<std::string> m_received;
};

// Long enough that no client of these tests is dropped for being slow unless the test means it.
constexpr std::chrono::hours kPatient { 1 };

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

TEST_F(SessionSocketTest, ClientThatClosesBeforeTheAnswerHarmsNoOne)
{
    platform::SessionSocket socket(kPatient);
    ASSERT_TRUE(Listen(socket));
    int early = RawClient();
    ASSERT_EQ(write(early, "EARLY", 5), 5);
    close(early);
    // The answer goes to a peer that has gone; the desktop lives on and serves the next launch.
    WaitForLines(1);
    ASSERT_TRUE(platform::SessionSocket::HandOver("LATER"));
    WaitForLines(2);
    EXPECT_EQ(Received(), (std::vector<std::string> { "EARLY", "LATER" }));
}

TEST_F(SessionSocketTest, SilentClientDelaysNeitherAnotherLaunchNorTheEnd)
{
    platform::SessionSocket socket(kPatient);
    ASSERT_TRUE(Listen(socket));
    int silent = RawClient();
    ASSERT_TRUE(platform::SessionSocket::HandOver("SECOND"));
    WaitForLines(1);
    EXPECT_EQ(Received(), (std::vector<std::string> { "SECOND" }));
    socket.Stop();
    close(silent);
}

TEST_F(SessionSocketTest, ClientThatSendsNothingInTimeIsDropped)
{
    platform::SessionSocket socket(std::chrono::milliseconds(20));
    ASSERT_TRUE(Listen(socket));
    int silent = RawClient();
    pollfd hangUp { silent, POLLIN, 0 };
    ASSERT_EQ(poll(&hangUp, 1, -1), 1);
    char byte = 0;
    EXPECT_EQ(read(silent, &byte, 1), 0) << "closed without an answer";
    close(silent);
    EXPECT_TRUE(Received().empty());
}

TEST_F(SessionSocketTest, WithoutARuntimeFolderTheSocketLivesInTheHomeFolder)
{
    const std::optional<std::string> runtime
        = std::getenv("XDG_RUNTIME_DIR") ? std::optional<std::string>(std::getenv("XDG_RUNTIME_DIR")) : std::nullopt;
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    unsetenv("QOR_SESSION_DIR");
    unsetenv("XDG_RUNTIME_DIR");
    std::filesystem::create_directories(m_dir);
    setenv("HOME", m_dir.c_str(), 1);
    {
        platform::SessionSocket socket;
        ASSERT_TRUE(Listen(socket));
        EXPECT_TRUE(std::filesystem::is_socket(m_dir / ".cache" / "qorsuite" / "desktop.sock"));
        ASSERT_TRUE(platform::SessionSocket::HandOver("HOME"));
        WaitForLines(1);
    }
    setenv("HOME", home.c_str(), 1);
    if (runtime)
        setenv("XDG_RUNTIME_DIR", runtime->c_str(), 1);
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
