/*
 * Gives each test a working engine and main window. SetUp loads two libraries, opens the window
 * and builds the client inside the engine's heap; TearDown undoes this. Song changes reach two
 * separate records: one takes UM_SONGCHANGED messages sent to the window, the other takes calls to
 * the track change route. The Take methods hand a record over and empty it.
 */
#include "CoreTest.h"

#include "sequencer/core/EngineHeap.h"
#include "sequencer/core/MessageBoxes.h"
#include "sequencer/core/SequencerClient.h"
#include "sequencer/core/TrackTable.h"

#include "platform/AllocationFaults.h"
#include "platform/Messages.h"

#include <fstream>
#include <new>
#include <ostream>
#include <utility>

namespace {

std::vector<Notice> g_notices;
std::vector<Notice> g_transportChanges;

Notice NoticeOf(const SongChange& change)
{
    // Copies the fields, so nothing points into the sender's change later.
    return { change.track, change.mask, change.fromClock };
}

LRESULT MainWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == UM_SONGCHANGED) {
        g_notices.push_back(NoticeOf(*reinterpret_cast<const SongChange*>(lParam)));
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

void RecordTransportChange(SongChange& change)
{
    g_transportChanges.push_back(NoticeOf(change));
}

} // namespace

std::ostream& operator<<(std::ostream& stream, const Notice& notice)
{
    return stream << "{track " << notice.track << ", mask 0x" << std::hex << notice.mask << std::dec << ", from "
                  << notice.fromClock << "}";
}

void WriteKesmoIni(const platform::testing::TestDesktop& desktop, const std::string& text)
{
    std::ofstream(desktop.WindowsDir() / "KESMO.INI", std::ios::binary) << text;
}

void CoreTest::SetUp()
{
    m_engine = LoadLibrary("KESMOENG");
    // LoadLibrary returns an error code below 32 on failure, not a null handle.
    ASSERT_GE(m_engine.value, 32) << "KESMOENG did not load";
    ASSERT_TRUE(BindEngineImports(m_engine));
    auto reset = reinterpret_cast<void (*)()>(GetProcAddress(m_engine, "EngTestReset"));
    ASSERT_NE(reset, nullptr);
    reset();
    m_texts = LoadLibrary("SEQTEXTS");
    ASSERT_GE(m_texts.value, 32) << "SEQTEXTS did not load";

    WNDCLASS windowClass;
    windowClass.lpfnWndProc = MainWindowProc;
    windowClass.lpszClassName = "CoreTestMain";
    RegisterClass(&windowClass);
    m_mainWindow
        = CreateWindow("CoreTestMain", "main", WS_OVERLAPPED, 0, 0, 10, 10, HWND(), HMENU(), HINSTANCE(), nullptr);
    ASSERT_TRUE(m_mainWindow);

    // As start-up builds it: the block in the engine's heap with the song constructed inside.
    void* block = EngineAllocZeroed(sizeof(EngineClient));
    ASSERT_NE(block, nullptr);
    m_client = new (block) EngineClient();
    m_client->instance = m_texts;
    m_client->mainWindow = m_mainWindow;
    SetSequencerClient(m_client);
    ASSERT_TRUE(PreloadOutOfMemoryText());
    SetTrackChangeRoute(RecordTransportChange);
    // Emptied last, so that changes made while setting up do not count in the test.
    g_notices.clear();
    g_transportChanges.clear();
}

void CoreTest::TearDown()
{
    // Comes first, so the clean-up itself does not meet injected failures.
    platform::testing::ResetAllocationFaults();
    SetTrackChangeRoute(nullptr);
    FreeOutOfMemoryText();
    SetSequencerClient(nullptr);
    // TearDown also runs after SetUp fails partway, hence the tests before each release.
    if (m_client) {
        // Built with placement new, so the destructor is called by hand before the memory is
        // freed.
        m_client->~EngineClient();
        EngineFree(m_client);
    }
    if (m_mainWindow)
        DestroyWindow(m_mainWindow);
    if (m_texts.value >= 32)
        FreeLibrary(m_texts);
    // The engine goes last, after the client that lived in its heap.
    if (m_engine.value >= 32)
        FreeLibrary(m_engine);
}

std::vector<Notice> CoreTest::TakeNotices()
{
    return std::exchange(g_notices, {});
}

std::vector<Notice> CoreTest::TakeTransportChanges()
{
    return std::exchange(g_transportChanges, {});
}
