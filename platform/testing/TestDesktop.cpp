#include "platform/testing/TestDesktop.h"

#include "kernel/Desktop.h"
#include "platform/AllocationFaults.h"
#include "platform/Drives.h"
#include "platform/MessageBox.h"

#include <atomic>
#include <gtest/gtest.h>
#include <unistd.h>

namespace platform::testing {

namespace {

std::filesystem::path NewTempRoot()
{
    static std::atomic<unsigned> serial { 0 };
    auto root = std::filesystem::temp_directory_path()
        / ("qor-test-" + std::to_string(getpid()) + "-" + std::to_string(++serial));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "WINDOWS");
    std::filesystem::create_directories(root / "TEMP");
    return root;
}

} // namespace

TestDesktop::TestDesktop(TestDesktopOptions options)
    : m_root(NewTempRoot())
{
    SetDriveRoot('C', m_root);
    if (!SetCurrentDosDirectory("C:\\"))
        ADD_FAILURE() << "cannot enter the test drive";
    ResetAllocationFaults();
    DesktopOptions desktopOptions;
    desktopOptions.virtualTime = true;
    desktopOptions.startMs = options.startMs;
    desktopOptions.extraModuleDirs.push_back(QOR_TEST_MODULE_DIR);
    m_desktop = std::make_unique<Desktop>(desktopOptions);
    SetMessageBoxResponder([this](const MessageBoxCall& call) {
        m_boxes.push_back(call);
        if (m_answers.empty())
            return DefaultMessageBoxAnswer(call.style);
        int answer = m_answers.front();
        m_answers.pop_front();
        return answer;
    });
    m_desktop->AttachCurrentThread("TEST");
}

TestDesktop::~TestDesktop()
{
    m_desktop->Shutdown();
    m_desktop->DetachCurrentThread();
    m_desktop.reset();
    SetMessageBoxResponder(nullptr);
    ResetAllocationFaults();
    std::error_code ec;
    std::filesystem::remove_all(m_root, ec);
}

void TestDesktop::RunUntilIdle() { m_desktop->RunUntilIdle(); }

void TestDesktop::Advance(uint64_t ms) { m_desktop->AdvanceTo(ElapsedMs() + ms); }

void TestDesktop::AdvanceTo(uint64_t msSinceStart) { m_desktop->AdvanceTo(msSinceStart); }

bool TestDesktop::RunUntil(const std::function<bool()>& condition, uint64_t limitMs)
{
    return m_desktop->RunUntil(condition, limitMs);
}

uint64_t TestDesktop::ElapsedMs() const { return m_desktop->Clock().NowMs(); }

HINSTANCE TestDesktop::AddMemoryModule(const char* name, std::vector<uint8_t> resources)
{
    return m_desktop->Modules().AddMemoryModule(name, std::move(resources));
}

} // namespace platform::testing
