// Programs started as tasks, libraries loaded by name, and exports found by ordinal.

#include "TestWindow.h"
#include "platform/Tasks.h"
#include "platform/testing/TestDesktop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

using namespace platform::testing;

namespace {

struct HelloReport {
    HINSTANCE instance;
    HINSTANCE previous;
    HWND window;
};

class TasksTest : public ::testing::Test {
protected:
    TasksTest()
    {
        UINT report = RegisterWindowMessage("HelloReport");
        m_window.SetHandler([this, report](HWND, UINT msg, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
            if (msg != report)
                return std::nullopt;
            m_reports.push_back({ HINSTANCE(wParam), HINSTANCE(LOWORD(lParam)), HWND(HIWORD(lParam)) });
            return 0;
        });
    }

    UINT StartHello(const std::string& program = "Hello")
    {
        std::string command = program + " /Notify:" + std::to_string(m_window.Handle().value);
        return WinExec(command.c_str(), SW_SHOWNORMAL);
    }

    TestDesktop m_desktop;
    TestWindow m_window;
    std::vector<HelloReport> m_reports;
};

TEST_F(TasksTest, WinExecReturnsAfterTheChildsFirstIdleWait)
{
    UINT instance = StartHello();
    ASSERT_GE(instance, 32u);
    // The report is sent before the child's message loop starts: WinExec must not return earlier.
    ASSERT_EQ(m_reports.size(), 1u);
    EXPECT_EQ(m_reports[0].instance.value, instance);
    EXPECT_FALSE(m_reports[0].previous);
}

TEST_F(TasksTest, SecondInstanceSeesTheFirstAsPreviousInstance)
{
    ASSERT_GE(StartHello(), 32u);
    ASSERT_GE(StartHello(), 32u);
    ASSERT_EQ(m_reports.size(), 2u);
    EXPECT_NE(m_reports[0].instance, m_reports[1].instance);
    EXPECT_EQ(m_reports[1].previous, m_reports[0].instance);
    EXPECT_NE(GetWindowTask(m_reports[0].window), GetWindowTask(m_reports[1].window));

    // Once both have ended, a new start has no previous instance.
    SendMessage(m_reports[0].window, WM_CLOSE, 0, 0);
    SendMessage(m_reports[1].window, WM_CLOSE, 0, 0);
    m_desktop.RunUntilIdle();
    ASSERT_GE(StartHello(), 32u);
    ASSERT_EQ(m_reports.size(), 3u);
    EXPECT_FALSE(m_reports[2].previous);
}

// Lines of this process's memory map that name the hello module, as a file or as an in-memory copy.
std::vector<std::string> HelloMappings()
{
    std::ifstream maps("/proc/self/maps");
    std::vector<std::string> found;
    for (std::string line; std::getline(maps, line);)
        if (line.find("HELLO") != std::string::npos)
            found.push_back(line);
    return found;
}

TEST_F(TasksTest, FurtherCopiesOfAProgramLoadFromNoSharedFolder)
{
    // Another user's links at every name a copy in the shared temporary folder could take.
    namespace fs = std::filesystem;
    const fs::path shared = fs::temp_directory_path();
    const fs::path victim = shared / ("qor-victim-" + std::to_string(getpid()));
    std::ofstream(victim) << "keep me";
    std::vector<fs::path> planted;
    for (int serial = 1; serial <= 4; ++serial) {
        planted.push_back(shared / ("qor-" + std::to_string(getpid()) + "-" + std::to_string(serial) + "-HELLO.so"));
        fs::remove(planted.back());
        fs::create_symlink(victim, planted.back());
    }

    ASSERT_GE(StartHello(), 32u);
    ASSERT_GE(StartHello(), 32u);
    ASSERT_GE(StartHello(), 32u);
    ASSERT_EQ(m_reports.size(), 3u);

    std::ifstream in(victim);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "keep me");
    for (const auto& link : planted) {
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_EQ(fs::read_symlink(link), victim);
        fs::remove(link);
    }
    fs::remove(victim);
    // The copies are in-memory files; the module is mapped from its own file (wherever the build
    // lies, the temporary folder included) and from nothing else.
    const fs::path module = fs::read_symlink("/proc/self/exe").parent_path() / "modules" / "HELLO.so";
    const auto mappings = HelloMappings();
    EXPECT_TRUE(std::any_of(mappings.begin(), mappings.end(),
        [](const std::string& line) { return line.find("/memfd:") != std::string::npos; }));
    for (const auto& line : mappings) {
        const std::string path = line.substr(std::min(line.find('/'), line.size()));
        EXPECT_TRUE(path == module.string() || path.starts_with("/memfd:")) << line;
    }

    // A copy that ends leaves nothing mapped behind.
    for (const auto& report : m_reports)
        SendMessage(report.window, WM_CLOSE, 0, 0);
    m_desktop.RunUntilIdle();
    for (const auto& line : HelloMappings())
        EXPECT_EQ(line.find("/memfd:"), std::string::npos) << line;
}

// The program's count of starts as its copy `instance` sees it.
int* StartsOf(HINSTANCE instance) { return reinterpret_cast<int*>(GetProcAddress(instance, "HelloStarts")); }

TEST_F(TasksTest, EveryRunningCopyHasDataOfItsOwn)
{
    for (int copy = 0; copy < 3; ++copy)
        ASSERT_GE(StartHello(), 32u);
    ASSERT_EQ(m_reports.size(), 3u);
    std::vector<int*> data;
    for (const auto& report : m_reports) {
        data.push_back(StartsOf(report.instance));
        ASSERT_NE(data.back(), nullptr);
        EXPECT_EQ(*data.back(), 1) << "each copy counts only its own start";
    }
    EXPECT_NE(data[0], data[1]);
    EXPECT_NE(data[0], data[2]);
    EXPECT_NE(data[1], data[2]);
}

TEST_F(TasksTest, ACopyThatEndsIsNeverHandedToTheNext)
{
    // TESTKEEP is the hello program as one the loader keeps in memory after its copy unloads.
    for (const char* program : { "Hello", "TestKeep" }) {
        SCOPED_TRACE(program);
        m_reports.clear();
        ASSERT_GE(StartHello(program), 32u);
        ASSERT_GE(StartHello(program), 32u);
        ASSERT_EQ(m_reports.size(), 2u);
        SendMessage(m_reports[1].window, WM_CLOSE, 0, 0);
        m_desktop.RunUntilIdle();
        ASSERT_GE(StartHello(program), 32u);
        ASSERT_EQ(m_reports.size(), 3u);
        int* data = StartsOf(m_reports[2].instance);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(*data, 1) << "the new copy starts from fresh data";
        EXPECT_NE(data, StartsOf(m_reports[0].instance));
        for (const HelloReport& report : { m_reports[0], m_reports[2] })
            SendMessage(report.window, WM_CLOSE, 0, 0);
        m_desktop.RunUntilIdle();
    }
}

TEST_F(TasksTest, ProgramsThatStartAndEndLeaveNothingBehind)
{
    // The first start loads what stays for good (the module, its registered message).
    ASSERT_GE(StartHello(), 32u);
    SendMessage(m_reports.back().window, WM_CLOSE, 0, 0);
    m_desktop.RunUntilIdle();
    const size_t handles = m_desktop.HandlesInUse();
    // One copy, two at once, and a copy ended where it stood.
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE(round);
        m_reports.clear();
        ASSERT_GE(StartHello(), 32u);
        ASSERT_GE(StartHello(), 32u);
        ASSERT_GE(StartHello(), 32u);
        ASSERT_EQ(m_reports.size(), 3u);
        EXPECT_TRUE(TerminateApp(GetWindowTask(m_reports[2].window)));
        SendMessage(m_reports[1].window, WM_CLOSE, 0, 0);
        SendMessage(m_reports[0].window, WM_CLOSE, 0, 0);
        m_desktop.RunUntilIdle();
        EXPECT_EQ(m_desktop.HandlesInUse(), handles);
        // The test's own task, and the three that ended, whose records go at the next start.
        EXPECT_EQ(m_desktop.TaskRecords(), 4u);
    }
    ASSERT_GE(StartHello(), 32u);
    EXPECT_EQ(m_desktop.TaskRecords(), 2u) << "the test's own task and the running copy";
    SendMessage(m_reports.back().window, WM_CLOSE, 0, 0);
    m_desktop.RunUntilIdle();
}

TEST_F(TasksTest, UnknownProgramIsFileNotFound)
{
    EXPECT_EQ(WinExec("NOSUCHPROGRAM.EXE", SW_SHOW), 2u);
    EXPECT_EQ(WinExec("", SW_SHOW), 2u);
    EXPECT_EQ(LoadLibrary("NOSUCHLIB.DLL").value, 2);
}

TEST_F(TasksTest, LibraryExportsByOrdinalAndByName)
{
    HINSTANCE lib = LoadLibrary("C:\\SOMEWHERE\\testlib.dll");
    ASSERT_GE(lib.value, 32);
    EXPECT_EQ(GetModuleHandle("TESTLIB"), lib);
    EXPECT_EQ(LoadLibrary("TestLib"), lib);
    EXPECT_EQ(GetModuleUsage(lib), 2);

    using AddFn = int (*)(int, int);
    auto add = reinterpret_cast<AddFn>(GetProcAddress(lib, MAKEINTRESOURCE(1)));
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add(2, 3), 5);
    EXPECT_EQ(reinterpret_cast<AddFn>(GetProcAddress(lib, "ADD")), add);
    auto* data = reinterpret_cast<int*>(GetProcAddress(lib, MAKEINTRESOURCE(2)));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(*data, 1234);
    EXPECT_EQ(GetProcAddress(lib, MAKEINTRESOURCE(99)), nullptr);
    auto libMainCalls = reinterpret_cast<int (*)()>(GetProcAddress(lib, MAKEINTRESOURCE(4)));
    EXPECT_EQ(libMainCalls(), 1) << "LibMain runs once, on the first load";

    char path[144];
    ASSERT_GT(GetModuleFileName(lib, path, sizeof path), 0);
    EXPECT_TRUE(std::string(path).ends_with("\\TESTLIB.DLL")) << path;
    EXPECT_EQ(path[1], ':');

    int wepRan = 0;
    reinterpret_cast<void (*)(int*)>(GetProcAddress(lib, "REPORTWEPTO"))(&wepRan);
    FreeLibrary(lib);
    EXPECT_EQ(wepRan, 0);
    FreeLibrary(lib);
    EXPECT_EQ(wepRan, 1);
    EXPECT_FALSE(GetModuleHandle("TESTLIB"));
}

} // namespace
