/*
 * Owns a window whose messages are logged in public vectors and answered by calls into the
 * transport. Procedure finds the object through a map keyed by window handle, and Handle then
 * dispatches by message. Posted messages and timers wait until a test calls Pump, while sent ones
 * arrive at once, inside the sender's call.
 */
#include "StandInMainWindow.h"

#include "sequencer/core/SequencerClient.h"
#include "sequencer/transport/MidiDevices.h"
#include "sequencer/transport/TransportCommands.h"
#include "sequencer/transport/TransportStart.h"

#include "engine/EngineClient.h"
#include "engine/EngineImports.h"
#include "engine/Song.h"
#include "platform/Multimedia.h"

#include <map>

namespace {

constexpr UINT kDisplayTimer = 7;
constexpr UINT kDisplayPeriodMs = 50;
constexpr WPARAM kStopCommand = 701;

std::map<WORD, StandInMainWindow*>& Windows()
{
    static std::map<WORD, StandInMainWindow*> windows;
    return windows;
}

} // namespace

StandInMainWindow::StandInMainWindow()
{
    WNDCLASS windowClass;
    windowClass.lpfnWndProc = &StandInMainWindow::Procedure;
    windowClass.lpszClassName = "TransportTestMain";
    RegisterClass(&windowClass); // refused when an earlier test of this desktop registered it
    m_window
        = CreateWindow("TransportTestMain", "main", WS_OVERLAPPED, 0, 0, 10, 10, HWND(), HMENU(), HINSTANCE(), nullptr);
    Windows()[m_window.value] = this;
}

StandInMainWindow::~StandInMainWindow()
{
    // The entry goes first, so that messages sent during DestroyWindow fall to DefWindowProc
    // instead of reaching an object that is being destroyed.
    Windows().erase(m_window.value);
    if (IsWindow(m_window))
        DestroyWindow(m_window);
}

void StandInMainWindow::Pump()
{
    MSG message;
    while (PeekMessage(&message, HWND(), 0, 0, PM_REMOVE))
        DispatchMessage(&message);
}

LRESULT StandInMainWindow::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Messages sent while CreateWindow is still running find no entry yet, because the constructor
    // registers the handle afterwards.
    auto it = Windows().find(window.value);
    if (it == Windows().end())
        return DefWindowProc(window, message, wParam, lParam);
    return it->second->Handle(message, wParam, lParam);
}

LRESULT StandInMainWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        commands.push_back({ wParam, lParam });
        if (wParam == kStopCommand) {
            // The transport stops before the notice is sent; the notice re-enters Handle and ends
            // the display timer.
            TransportCommand(TC_STOP, 0, nullptr);
            SendMessage(m_window, UM_TRANSPORT, UMT_STOP, 0);
        }
        return 0;
    case UM_TRANSPORT:
        OnTransport(wParam);
        return 0;
    case WM_TIMER:
        if (wParam == kDisplayTimer)
            OnTransport(UMT_TICK);
        return 0;
    case UM_SONGCHANGED: {
        SongChange& change = *reinterpret_cast<SongChange*>(lParam);
        // The log keeps a copy, as lParam points at the sender's own structure; the transport is
        // handed the original.
        songChanges.push_back(change);
        TransportCommand(TC_TRACK_CHANGE, 0, &change);
        return 0;
    }
    case MM_MIM_ERROR:
    case MM_MIM_LONGERROR:
        inputErrors.push_back(wParam);
        RestartMidiIn(message, wParam);
        return 0;
    default:
        return DefWindowProc(m_window, message, wParam, lParam);
    }
}

void StandInMainWindow::OnTransport(WPARAM code)
{
    transportNotices.push_back(code);
    if (code == UMT_STOP)
        KillTimer(m_window, kDisplayTimer);
    else if (code == UMT_START)
        SetTimer(m_window, kDisplayTimer, kDisplayPeriodMs, nullptr);
    const EngineClient* client = SequencerClient();
    // Any notice received while recording refills the pool and is counted, the start notice as
    // well as a timer tick.
    if (client && (client->song.transport.flags & TS_RECORDING)) {
        EngPoolRefill();
        ++refills;
    }
}
