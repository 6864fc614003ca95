#pragma once
// The sequencer's side of the slave protocol: a slave start announces itself to its master, answers
// and performs the master's commands through its own document and transport, and reports its state
// with the channels' activity while it plays.
//
// Task code only.

#include "sequencer/app/ChannelActivity.h"

#include "protocol/SlaveProtocol.h"

#include "platform/Types.h"

#include <cstdint>

struct BarBeatTick;

// A jump of this many clocks or more (or any move backwards) reports only the last span's activity.
inline constexpr uint32_t kSlaveActivityJump = 2000;

class SlaveLink {
public:
    // Active when the command line is a slave line naming a nonzero master and the main window
    // exists; then it says hello with the main window's handle.
    BOOL Attach(HWND mainWindow, LPCSTR commandLine);
    void NotifyReady();
    // The main window's first step: 0 when the message is not the link's.
    LRESULT OnMessage(HWND mainWindow, UINT message, WPARAM wParam, LPARAM lParam);
    // May the main window close? A slave hides instead (after the save question).
    BOOL OnClose();
    // May the transport enter record standby?
    BOOL RequestRecord();
    // For every UM_TRANSPORT of the main window.
    void UpdateStatus(HWND mainWindow, WPARAM code, const BarBeatTick* position);
    // One status record; null levels report none.
    void SendStatus(const int16_t* levels);

    // The transport pane's Play inverts it when it starts the transport, and back when that failed.
    void ToggleStarted() { m_started ^= 1; }

    [[nodiscard]] bool IsActive() const { return m_active != 0; }
    [[nodiscard]] bool IsShown() const { return m_shown != 0; }
    [[nodiscard]] uint16_t ReplyMode() const { return m_replyMode; }
    [[nodiscard]] HWND Master() const { return m_master; }
    [[nodiscard]] const SlaveStatus& LastStatus() const { return m_status; }

private:
    LRESULT Notify(uint8_t code, LPARAM lParam, uint8_t slot = 0);
    LRESULT Deferred(HWND mainWindow, uint8_t code, LPARAM lParam);
    LRESULT Quit(HWND mainWindow);
    LRESULT Record(HWND mainWindow);
    LRESULT Stop(HWND mainWindow);
    LRESULT Open(LPCSTR path);
    LRESULT Show(HWND mainWindow);
    LRESULT CloseFile();
    int32_t PositionSeconds();
    void SaveTake();

    ActivityCounter m_activity { kSlaveActivityJump };
    uint16_t m_active = 0;
    uint16_t m_shown = 0;
    uint16_t m_closing = 0;
    UINT m_message = 0;
    HWND m_master;
    SlaveStatus m_status;
    uint16_t m_started = 0;
    uint16_t m_replyMode = RAKM_SYNC;
    char m_takePath[144] = {};
};

// The protocol's state for the transport's flags.
[[nodiscard]] uint16_t SlaveStatusCode(uint16_t flags);
