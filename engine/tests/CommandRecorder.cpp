/*
 * Routes WM_COMMAND from a static window procedure to the recorder owning the window, found in a
 * map keyed by window handle. The constructor adds the entry and the destructor removes it.
 * Commands that arrive while DeliverPosted pumps the queue are marked as posted, the others as
 * sent.
 */
#include "CommandRecorder.h"

#include <map>

namespace {

std::map<WORD, CommandRecorder*>& Recorders()
{
    static std::map<WORD, CommandRecorder*> recorders;
    return recorders;
}

} // namespace

CommandRecorder::CommandRecorder()
{
    WNDCLASS windowClass;
    windowClass.lpfnWndProc = &CommandRecorder::Procedure;
    windowClass.lpszClassName = "EngineTestMain";
    RegisterClass(&windowClass); // refused when an earlier recorder of this desktop registered it
    m_window = CreateWindow("EngineTestMain", "", WS_OVERLAPPED, 0, 0, 10, 10, HWND(), HMENU(), HINSTANCE(), nullptr);
    Recorders()[m_window.value] = this;
}

CommandRecorder::~CommandRecorder()
{
    // Removed before the window is destroyed, so messages of the destruction find no recorder.
    Recorders().erase(m_window.value);
    if (IsWindow(m_window))
        DestroyWindow(m_window);
}

void CommandRecorder::DeliverPosted()
{
    MSG message;
    m_dispatching = true;
    while (PeekMessage(&message, HWND(), 0, 0, PM_REMOVE))
        DispatchMessage(&message);
    m_dispatching = false;
}

LRESULT CommandRecorder::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto it = Recorders().find(window.value);
    if (message == WM_COMMAND && it != Recorders().end())
        it->second->m_commands.push_back({ wParam, lParam, !it->second->m_dispatching });
    return DefWindowProc(window, message, wParam, lParam);
}
