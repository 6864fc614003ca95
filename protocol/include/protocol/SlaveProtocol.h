#pragma once
// The slave protocol: a master (the front panel) drives an engine program (the slave) through one
// registered message. Commands go to the slave's main window with SendMessage; notifications come
// back to the window whose handle the master put on the slave's command line ("/Slave:%d").
//
// wParam: low byte the code, high byte the reply slot (RAKM_ASYNC2 only, else 0). lParam: the
// argument; a pointer stays valid until the command is completed or the notification returns.
// Results are 32-bit; compare them through SlaveResult, never as a sign-extended LRESULT.

#include "platform/Types.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

inline constexpr char kSlaveMessageName[] = "RakSlaveMessage";

// The command-line switches of a slave start.
inline constexpr char kSlaveSwitch[] = "/Slave:";
inline constexpr char kAsyncSwitch[] = "/Async";
inline constexpr char kAsync2Switch[] = "/Async2";

// Commands, master to slave.
inline constexpr uint8_t RAK_QUIT = 1;
inline constexpr uint8_t RAK_PLAY = 2;
inline constexpr uint8_t RAK_STOP = 3;
inline constexpr uint8_t RAK_PAUSE = 4;
inline constexpr uint8_t RAK_FORWARD = 5; // lParam: a button code, 1 pressed, 3 repeat, 4 released
inline constexpr uint8_t RAK_REWIND = 6;
inline constexpr uint8_t RAK_RECORD = 7;
inline constexpr uint8_t RAK_GETPOSITION = 9;
inline constexpr uint8_t RAK_GETSTATE = 10;
inline constexpr uint8_t RAK_OPEN = 11; // lParam: the path
inline constexpr uint8_t RAK_SAVE = 12;
inline constexpr uint8_t RAK_SHOW = 14;
inline constexpr uint8_t RAK_CLOSEFILE = 18;
inline constexpr uint8_t RAK_QUERYASYNC = 23;

// Notifications, slave to master.
inline constexpr uint8_t RAKN_HELLO = 15; // lParam low word: the slave's main window, 0 when it cannot run
inline constexpr uint8_t RAKN_STATUS = 16; // lParam: a SlaveStatus
inline constexpr uint8_t RAKN_RECORDFILE = 17; // lParam: the path of the recorded take
inline constexpr uint8_t RAKN_RECORDREQUEST = 19; // answer 1 may record, 2 may not
inline constexpr uint8_t RAKN_DONE = 22; // lParam: the deferred command's result
inline constexpr uint8_t RAKN_READY = 24;

// Reply values.
inline constexpr uint32_t RAKR_PENDING = 0xAA551234;
inline constexpr uint32_t RAKR_ASYNC2 = 0xAA551235;

// Reply modes.
inline constexpr uint16_t RAKM_SYNC = 0; // deferred commands are never completed
inline constexpr uint16_t RAKM_ASYNC = 1; // RAKN_DONE with slot 0
inline constexpr uint16_t RAKM_ASYNC2 = 2; // RAKN_DONE with the command's slot

// Status codes.
inline constexpr uint16_t RAKS_PLAYING = 0;
inline constexpr uint16_t RAKS_STOPPED = 1;
inline constexpr uint16_t RAKS_PAUSED = 2;
inline constexpr uint16_t RAKS_RECORDING = 3;
inline constexpr uint16_t RAKS_STANDBY = 6;
inline constexpr uint16_t RAKS_ENDED = 7;
inline constexpr uint16_t RAKS_STARTED = 8; // once, after a start the master did not ask for

inline constexpr uint16_t kSlaveLevelCount = 16;

// The status record, byte for byte as it travels.
struct SlaveStatus {
    uint16_t state = RAKS_STOPPED;
    uint16_t minutes = 0; // within the hour
    uint16_t seconds = 0;
    uint16_t count = kSlaveLevelCount;
    int16_t levels[kSlaveLevelCount] = {}; // per channel, twice the events played since the last report
};

static_assert(sizeof(SlaveStatus) == 40);
static_assert(offsetof(SlaveStatus, state) == 0);
static_assert(offsetof(SlaveStatus, minutes) == 2);
static_assert(offsetof(SlaveStatus, seconds) == 4);
static_assert(offsetof(SlaveStatus, count) == 6);
static_assert(offsetof(SlaveStatus, levels) == 8);

[[nodiscard]] constexpr WPARAM SlaveWParam(uint8_t code, uint8_t slot = 0)
{
    return static_cast<WPARAM>(slot << 8 | code);
}
[[nodiscard]] constexpr uint8_t SlaveCode(WPARAM wParam)
{
    return static_cast<uint8_t>(wParam & 0xFF);
}
[[nodiscard]] constexpr uint8_t SlaveSlot(WPARAM wParam)
{
    return static_cast<uint8_t>(wParam >> 8 & 0xFF);
}
// A result as it travels: 32 bits.
[[nodiscard]] constexpr uint32_t SlaveResult(LRESULT result)
{
    return static_cast<uint32_t>(result);
}
// A 16-bit result widened with its sign, as the protocol carries them.
[[nodiscard]] constexpr LRESULT SlaveResult16(int16_t value)
{
    return static_cast<LRESULT>(static_cast<int32_t>(value));
}

// The slave's command line. Longer than the switch alone and starting with "/Slave:" (case counts).
[[nodiscard]] inline bool IsSlaveCommandLine(LPCSTR commandLine)
{
    const size_t switchLength = sizeof kSlaveSwitch - 1;
    return commandLine && std::strlen(commandLine) > switchLength
        && std::strncmp(commandLine, kSlaveSwitch, switchLength) == 0;
}

// The decimal number right after "/Slave:", up to the first non-digit, as a 16-bit handle; 0 when
// the line is no slave line or the number is missing.
[[nodiscard]] inline HWND SlaveMasterWindow(LPCSTR commandLine)
{
    if (!IsSlaveCommandLine(commandLine))
        return HWND();
    uint16_t handle = 0;
    for (LPCSTR digit = commandLine + sizeof kSlaveSwitch - 1; *digit >= '0' && *digit <= '9'; ++digit)
        handle = static_cast<uint16_t>(handle * 10 + (*digit - '0'));
    return HWND(handle);
}

// The last of "/Async" and "/Async2" on the line (case counts) picks RAKM_ASYNC or RAKM_ASYNC2;
// RAKM_SYNC without either.
[[nodiscard]] inline uint16_t SlaveReplyMode(LPCSTR commandLine)
{
    uint16_t mode = RAKM_SYNC;
    for (LPCSTR slash = commandLine ? std::strchr(commandLine, '/') : nullptr; slash;
         slash = std::strchr(slash + 1, '/')) {
        if (std::strncmp(slash, kAsync2Switch, sizeof kAsync2Switch - 1) == 0)
            mode = RAKM_ASYNC2;
        else if (std::strncmp(slash, kAsyncSwitch, sizeof kAsyncSwitch - 1) == 0)
            mode = RAKM_ASYNC;
    }
    return mode;
}
