// A program started from the shell hands its command line to the user's running desktop.

#include "kernel/SessionSocket.h"

#include "kernel/SessionClaim.h"
#include "kernel/SessionLock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace {

using Answer = platform::SessionSocket::Answer;
using platform::ClaimSession;
using platform::SessionClaim;
using platform::SessionLock;

// The fixture gives a test its own session folder, named by process id, and points QOR_SESSION_DIR
// at it. It can also play the desktop's part: TakeTheLock holds the session lock, Listen records
// the lines handed over, and RawClient stands in for a launcher that misbehaves. The listener's
// callback runs on another thread than the test, so m_received is touched under m_mutex.
class SessionSocketTest : public ::testing::Test {
protected:
    SessionSocketTest()
        : m_dir(std::filesystem::temp_directory_path() / ("qor-session-" + std::to_string(getpid())))
    {
        // Clears what an earlier run with the same process id may have left. The folder is not
        // made again here: a test that needs it first makes it itself or lets the lock or the
        // socket do so.
        std::filesystem::remove_all(m_dir);
        setenv("QOR_SESSION_DIR", m_dir.c_str(), 1);
    }
    ~SessionSocketTest() override
    {
        // HOME and XDG_RUNTIME_DIR go back to the values saved before the constructor's body ran,
        // so a test that called UseHome changes nothing for the next one.
        unsetenv("QOR_SESSION_DIR");
        Restore("HOME", m_home);
        Restore("XDG_RUNTIME_DIR", m_runtime);
        std::filesystem::remove_all(m_dir);
    }

    // No folder named for the session: it is found from the home folder and, given, the runtime folder.
    void UseHome(const std::filesystem::path& home, const std::optional<std::filesystem::path>& runtime)
    {
        unsetenv("QOR_SESSION_DIR");
        setenv("HOME", home.c_str(), 1);
        if (runtime)
            setenv("XDG_RUNTIME_DIR", runtime->c_str(), 1);
        else
            unsetenv("XDG_RUNTIME_DIR");
    }
    // Copies the value, because the pointer getenv returns may not survive a later setenv. An
    // unset variable gives nullopt, which Restore turns back into unset rather than into an empty
    // value.
    static std::optional<std::string> Saved(const char* name)
    {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    }
    static void Restore(const char* name, const std::optional<std::string>& value)
    {
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }

    // A listener that keeps every command line it is handed, then runs `start` on it, and says it
    // started its program.
    [[nodiscard]] bool Listen(
        platform::SessionSocket& socket, std::function<void(const std::string&)> start = [](const std::string&) { })
    {
        // The callback keeps a pointer to the fixture, so the socket must end before the fixture
        // does. The tests ensure this by making the socket a local variable.
        return socket.Listen([this, start = std::move(start)](const std::string& line) {
            {
                // The lock ends before start runs, because start may block for long; holding
                // m_mutex through it would also block WaitForLines and Received. The line is
                // stored first so that a test can see it arrive while its program is still
                // starting.
                std::lock_guard lock(m_mutex);
                m_received.push_back(line);
                m_arrived.notify_all();
            }
            start(line);
            return Answer::Started;
        });
    }
    void WaitForLines(size_t count)
    {
        // The count is checked before sleeping, so a line that arrived before the call is not
        // missed. It counts lines since m_received was last cleared.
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
        // The caller owns the returned descriptor and must close it. Nothing is sent and no end is
        // signalled here, so until the test acts the desktop sees a connection that is open and
        // silent.
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        const std::string path = SocketFile().string();
        // Strictly less leaves room for the NUL, which the copy of size() + 1 bytes includes.
        EXPECT_LT(path.size(), sizeof address.sun_path);
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
        int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        EXPECT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        return fd;
    }

    [[nodiscard]] std::filesystem::path SocketFile() const { return m_dir / "desktop.sock"; }
    [[nodiscard]] ino_t SocketInode() const
    {
        // Gives 0 when the path is missing or is not a socket. Tests compare the number before and
        // after a launch to see that the same socket file is still there.
        struct stat info { };
        return ::stat(SocketFile().c_str(), &info) == 0 && S_ISSOCK(info.st_mode) ? info.st_ino : 0;
    }
    // The desktop that runs holds the session lock.
    void TakeTheLock()
    {
        // The lock stays in m_desktopLock until the fixture ends, so a ClaimSession in the same
        // test cannot take it and has to join the desktop or give up.
        ASSERT_EQ(SessionLock::TryTake(m_desktopLock), SessionLock::Outcome::Taken);
    }

    std::filesystem::path m_dir;
    const std::optional<std::string> m_home = Saved("HOME");
    const std::optional<std::string> m_runtime = Saved("XDG_RUNTIME_DIR");
    std::optional<SessionLock> m_desktopLock;
    std::mutex m_mutex;
    std::condition_variable m_arrived;
    std::vector<std::string> m_received;
};

// Long enough that no client of these tests is dropped for being slow unless the test means it.
constexpr std::chrono::hours kPatient { 1 };

TEST_F(SessionSocketTest, CommandLineReachesTheListeningDesktop)
{
    EXPECT_EQ(platform::SessionSocket::HandOver("HELLO"), Answer::None) << "no desktop listens yet";

    // These are declared before the socket because its callback refers to them: locals are
    // destroyed in reverse order, so the socket goes first.
    std::mutex mutex;
    std::condition_variable arrived;
    std::string received;
    platform::SessionSocket socket;
    ASSERT_TRUE(socket.Listen([&](const std::string& line) {
        std::lock_guard lock(mutex);
        received = line;
        arrived.notify_all();
        return Answer::Started;
    }));
    // Masking with perms::all leaves the nine access bits, which must be exactly 0700. The fixture
    // did not make this folder, so these are the rights the code under test gave it.
    EXPECT_EQ(std::filesystem::status(m_dir).permissions() & std::filesystem::perms::all, std::filesystem::perms::owner_all);
    ASSERT_EQ(platform::SessionSocket::HandOver("KESMO Z:\\home\\song.mid"), Answer::Started);
    std::unique_lock lock(mutex);
    arrived.wait(lock, [&] { return !received.empty(); });
    EXPECT_EQ(received, "KESMO Z:\\home\\song.mid");
}

TEST_F(SessionSocketTest, ClientThatLeavesBeforeTheAnswerStartsNothingAndHarmsNoOne)
{
    // With an hour of patience the time limit cannot be why EARLY is missing from the received
    // lines.
    platform::SessionSocket socket(kPatient);
    ASSERT_TRUE(Listen(socket));
    int early = RawClient();
    ASSERT_EQ(write(early, "EARLY", 5), 5);
    close(early);
    // Its launcher no longer waits, so its program is not started; the next launch is served.
    ASSERT_EQ(platform::SessionSocket::HandOver("LATER"), Answer::Started);
    EXPECT_EQ(Received(), (std::vector<std::string> { "LATER" }));
}

TEST_F(SessionSocketTest, SilentClientDelaysNeitherAnotherLaunchNorTheEnd)
{
    platform::SessionSocket socket(kPatient);
    ASSERT_TRUE(Listen(socket));
    // This connection stays open and unused to the end of the test. A desktop that served its
    // clients one after another would wait on it for up to an hour before it read SECOND.
    int silent = RawClient();
    ASSERT_EQ(platform::SessionSocket::HandOver("SECOND"), Answer::Started);
    WaitForLines(1);
    EXPECT_EQ(Received(), (std::vector<std::string> { "SECOND" }));
    // Stop has to return while the silent client is still connected, so the close must come after
    // it.
    socket.Stop();
    close(silent);
}

TEST_F(SessionSocketTest, ClientThatSendsNothingInTimeIsDropped)
{
    platform::SessionSocket socket(std::chrono::milliseconds(20));
    ASSERT_TRUE(Listen(socket));
    int silent = RawClient();
    // poll reports POLLIN for a closed peer too, and waits here without limit for the 20 ms
    // patience to run out. The read that follows tells the cases apart: 0 bytes is the end of the
    // stream, while an answer would give 1.
    pollfd hangUp { silent, POLLIN, 0 };
    ASSERT_EQ(poll(&hangUp, 1, -1), 1);
    char byte = 0;
    EXPECT_EQ(read(silent, &byte, 1), 0) << "closed without an answer";
    close(silent);
    EXPECT_TRUE(Received().empty());
}

struct RuntimeFolderCase {
    // Names the case in a failure message and also serves as the command line that is handed over.
    const char* what;
    std::optional<mode_t> runtimeMode; // none: no runtime folder is named
    bool used;
};

TEST_F(SessionSocketTest, TheSocketLivesInTheRuntimeFolderOnlyWhenItIsTheUsersAlone)
{
    const RuntimeFolderCase cases[] = {
        { "no runtime folder", std::nullopt, false },
        { "the user's private runtime folder", 0700, true },
        { "a shared sticky folder such as /tmp", 01777, false },
        { "a folder all may write", 0777, false },
        { "a folder the user's group may write", 0770, false },
    };
    for (const RuntimeFolderCase& c : cases) {
        SCOPED_TRACE(c.what);
        // m_dir is the home folder in these cases, so this also removes the .cache and run folders
        // of the case before.
        std::filesystem::remove_all(m_dir);
        const std::filesystem::path runtime = m_dir / "run";
        std::filesystem::create_directories(runtime);
        if (c.runtimeMode) {
            // The mode is set by chmod because the mode of a newly made folder is cut down by the
            // umask.
            ASSERT_EQ(chmod(runtime.c_str(), *c.runtimeMode), 0);
            // In a folder others may write, someone else made the session folder first (one open
            // to others stands for it: the desktop refuses both alike).
            if (!c.used) {
                std::filesystem::create_directory(runtime / "qorsuite");
                ASSERT_EQ(chmod((runtime / "qorsuite").c_str(), 0755), 0);
            }
        }
        UseHome(m_dir, c.runtimeMode ? std::optional(runtime) : std::nullopt);
        // For mode 0700 the socket is expected in run/qorsuite; for 0770, or with no runtime
        // folder, in .cache/qorsuite under the home folder.
        const std::filesystem::path folder = c.used ? runtime / "qorsuite" : m_dir / ".cache" / "qorsuite";
        {
            // The inner block ends the socket before the lines are cleared, so the next case
            // begins without a listener.
            platform::SessionSocket socket;
            ASSERT_TRUE(Listen(socket));
            EXPECT_TRUE(std::filesystem::is_socket(folder / "desktop.sock"));
            ASSERT_EQ(platform::SessionSocket::HandOver(c.what), Answer::Started);
            WaitForLines(1);
        }
        std::lock_guard lock(m_mutex);
        // Without this, WaitForLines(1) in the next case would be met by this case's line.
        m_received.clear();
    }
}

TEST_F(SessionSocketTest, FolderOthersCanEnterIsRefused)
{
    std::filesystem::create_directories(m_dir);
    // Mode 0755 lets group and others enter. Setting it explicitly keeps the test independent of
    // the umask.
    chmod(m_dir.c_str(), 0755);
    platform::SessionSocket socket;
    EXPECT_FALSE(socket.Listen([](const std::string&) { return Answer::Started; }));
    EXPECT_EQ(platform::SessionSocket::HandOver("HELLO"), Answer::None);
}

TEST_F(SessionSocketTest, TheLockLetsOneDesktopRunPerUser)
{
    std::optional<SessionLock> first;
    std::optional<SessionLock> second;
    ASSERT_EQ(SessionLock::TryTake(first), SessionLock::Outcome::Taken);
    // Both attempts come from one process, so the lock has to exclude a second holder there too.
    // POSIX fcntl record locks would not, since they belong to the process as a whole.
    EXPECT_EQ(SessionLock::TryTake(second), SessionLock::Outcome::Held);
    EXPECT_FALSE(second);
    first.reset();
    EXPECT_EQ(SessionLock::TryTake(second), SessionLock::Outcome::Taken) << "a desktop that ended lets go";
}

TEST_F(SessionSocketTest, ALaunchNeverStartsASecondDesktopNorTouchesTheSocket)
{
    // A desktop holds the lock but does not listen yet; a socket its crashed forerunner left lies there.
    TakeTheLock();
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, SocketFile().c_str(), SocketFile().string().size() + 1);
    int left = socket(AF_UNIX, SOCK_STREAM, 0);
    // bind creates the socket file, and closing the descriptor leaves it behind with nobody
    // listening. The folder must exist by now, which is why the lock is taken first.
    ASSERT_EQ(bind(left, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    close(left);
    const ino_t before = SocketInode();
    // A 0 here would mean there is no socket file, and the later comparison could then match 0
    // with 0 and prove nothing.
    ASSERT_NE(before, 0u);

    // With no time to wait, the claim gives up at once as Busy instead of waiting for the lock's
    // holder to listen.
    SessionClaim claim = ClaimSession("KESMO", std::chrono::milliseconds(0));
    EXPECT_EQ(claim.outcome, SessionClaim::Outcome::Busy);
    EXPECT_FALSE(claim.lock);
    EXPECT_EQ(SocketInode(), before) << "the socket was unlinked or bound again";
}

TEST_F(SessionSocketTest, ALaunchJoinsADesktopThatIsStillStarting)
{
    TakeTheLock();
    // The claim may run before or after Listen; in either order it has to end as Joined.
    auto second = std::async(std::launch::async, [] { return ClaimSession("SECOND"); });
    platform::SessionSocket socket(kPatient);
    ASSERT_TRUE(Listen(socket));
    SessionClaim claim = second.get();
    EXPECT_EQ(claim.outcome, SessionClaim::Outcome::Joined);
    EXPECT_FALSE(claim.lock);
    EXPECT_EQ(Received(), (std::vector<std::string> { "SECOND" }));
}

TEST_F(SessionSocketTest, IdleConnectionsNeitherStealTheSocketNorKeepTheNextLaunchOut)
{
    TakeTheLock();
    platform::SessionSocket socket(std::chrono::milliseconds(50));
    ASSERT_TRUE(Listen(socket));
    const ino_t before = SocketInode();
    // One more than the desktop serves at once: the last is closed at once.
    std::vector<int> idle;
    // The 16 that are served send nothing, so a place becomes free when the 50 ms limit drops
    // them. The test keeps its own ends open until after the claim, so it is not the clients'
    // leaving that makes room.
    for (int i = 0; i < 17; ++i)
        idle.push_back(RawClient());

    SessionClaim claim = ClaimSession("AFTER");
    EXPECT_EQ(claim.outcome, SessionClaim::Outcome::Joined) << "joined once the idle connections were dropped";
    EXPECT_FALSE(claim.lock);
    EXPECT_EQ(SocketInode(), before);
    EXPECT_EQ(Received(), (std::vector<std::string> { "AFTER" }));
    for (int fd : idle)
        close(fd);
}

TEST_F(SessionSocketTest, ACommandLineUpToTheLimitIsCarriedAndALongerOneRefused)
{
    TakeTheLock();
    platform::SessionSocket socket(kPatient);
    ASSERT_TRUE(Listen(socket));
    const ino_t before = SocketInode();
    // "KESMO " has 6 characters, so this line is exactly kMaxCommandLine long and one more x is
    // one too many.
    const std::string longest = "KESMO " + std::string(platform::SessionSocket::kMaxCommandLine - 6, 'x');
    EXPECT_EQ(ClaimSession(longest).outcome, SessionClaim::Outcome::Joined);
    EXPECT_EQ(ClaimSession(longest + "x").outcome, SessionClaim::Outcome::TooLong);
    // A client that sends one anyway hears that nothing was started.
    int raw = RawClient();
    const std::string tooLong = longest + "x";
    // MSG_NOSIGNAL makes a peer that has already closed show up as a failed send instead of a
    // SIGPIPE that would end the test program.
    ASSERT_EQ(send(raw, tooLong.data(), tooLong.size(), MSG_NOSIGNAL), static_cast<ssize_t>(tooLong.size()));
    // Marks the end of the command line while the reading side stays open for the answer.
    shutdown(raw, SHUT_WR);
    // At most 7 of the 8 zeroed bytes are read into, so the answer is NUL-terminated for the
    // string comparison.
    char answer[8] = {};
    EXPECT_EQ(read(raw, answer, sizeof answer - 1), 3);
    EXPECT_STREQ(answer, "NO\n");
    close(raw);
    EXPECT_EQ(Received(), (std::vector<std::string> { longest }));
    EXPECT_EQ(SocketInode(), before);
}

TEST_F(SessionSocketTest, ADesktopBusyStartingAProgramStillAnswersTheNextLaunchInTime)
{
    std::promise<void> release;
    // A shared_future can be copied, which the std::function holding the callback requires; a
    // plain future can only be moved.
    std::shared_future<void> released = release.get_future().share();
    platform::SessionSocket socket(kPatient);
    ASSERT_TRUE(Listen(socket, [released](const std::string& line) {
        if (line == "FROZEN")
            released.wait();
    }));
    // Runs on a thread of its own because this hand-over gets no answer until release is set.
    auto frozen = std::async(std::launch::async, [] { return platform::SessionSocket::HandOver("FROZEN"); });
    // Listen records the line before it calls start, so from here on the desktop is known to have
    // accepted FROZEN.
    WaitForLines(1);
    // The desktop takes the line but cannot start its program: the launch gives up with a clear answer.
    EXPECT_EQ(platform::SessionSocket::HandOver("NEXT", std::chrono::milliseconds(50)), Answer::Busy);
    release.set_value();
    EXPECT_EQ(frozen.get(), Answer::Started);
    EXPECT_EQ(platform::SessionSocket::HandOver("AFTER"), Answer::Started);
    // The launch that gave up is not started behind its launcher's back.
    EXPECT_EQ(Received(), (std::vector<std::string> { "FROZEN", "AFTER" }));
}

} // namespace
