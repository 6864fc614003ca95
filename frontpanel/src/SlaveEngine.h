#pragma once
// The wave and MIDI players' engine: an engine program started hidden and driven through the slave
// protocol, its answers awaited in a local message loop, its reports passed to the transport, the
// play list and the level meter. A wait lasts until the engine program answers or its window goes,
// however long its user takes over a question; an engine program that went away is started again by
// the next command.

#include "PlayerEngine.h"
#include "ReplySlots.h"

#include "protocol/SlaveProtocol.h"

#include <array>
#include <memory>

class LedMeter;

inline constexpr const char* kSlaveWindowClassName = "QSlvWin";
inline constexpr uint8_t kWaveEngine = 0;
inline constexpr uint8_t kMidiEngine = 1;
// How often the engine's window is looked for while the engine runs.
inline constexpr UINT kEngineWatchMs = 250;
inline constexpr size_t kEnginePathSize = 146;

class SlaveEngine : public PlayerEngine {
public:
    explicit SlaveEngine(uint8_t type);
    ~SlaveEngine() override;

    uint8_t Play() override;
    uint8_t Stop() override;
    uint8_t Pause() override;
    uint8_t Forward(WORD code) override;
    uint8_t Rewind(WORD code) override;
    uint8_t GetState() override;
    BOOL Start(HWND panel) override;
    BOOL Shutdown() override;
    LRESULT HandleMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT Edit() override;
    uint8_t Record() override;
    void SetTransport(Transport* transport) override { m_transport = transport; }
    int Load(LPCSTR path) override;
    void AnimateRun() override;
    void AnimateStop() override;

    LRESULT SendCommand(uint8_t code, LPARAM lParam, LPARAM defaultValue, BOOL restore);
    LRESULT Save(LPCSTR path);
    // Seconds shown, 0 when the engine gives no position.
    int ShowPosition();
    void ForwardActivateApp(WPARAM wParam, LPARAM lParam);
    HWND GetTopLevelWindow() const;

    uint8_t Type() const { return m_type; }
    HWND SlaveWindow() const { return m_slaveWindow; }
    HWND NoticeWindow() const { return m_noticeWindow; }
    uint16_t ReplyMode() const { return m_replyMode; }
    LedMeter* Meter() const { return m_meter.get(); }
    LPCSTR CurrentFileName() const { return m_fileName.data(); }
    const ReplySlots& Slots() const { return m_slots; }

    static SlaveEngine* OfType(int type);

private:
    uint16_t OnNotification(uint8_t code, LPARAM lParam, uint8_t slot);
    uint16_t OnRecordRequest();
    BOOL Launch();
    void BuildMeter();
    void WatchEngine();
    void OnEngineLost();
    // Dispatches the program's messages until `done` holds or the engine's window is gone. A request
    // to close the program that comes meanwhile is held and posted again when the wait ends.
    template <class Done>
    void Wait(Done done, bool accelerators);

    uint8_t m_type;
    HWND m_slaveWindow;
    UINT m_message = 0;
    std::array<char, kEnginePathSize> m_fileName {};
    HWND m_noticeWindow;
    std::unique_ptr<LedMeter> m_meter;
    std::array<HBITMAP, 7> m_meterBitmaps {};
    uint16_t m_replyMode = RAKM_SYNC;
    BOOL m_ready = FALSE;
    ReplySlots m_slots;
    BOOL m_startFailed = FALSE;
    // Set while the engine program is being started: only then is a hello taken.
    BOOL m_launching = FALSE;
    // The engine program went away on its own; the next command starts it again.
    BOOL m_lost = FALSE;
    // Waits of this engine under way, one inside another.
    int m_waits = 0;
};

// Hands a status report to the transport and the play list (the CD engine's too).
void ApplyPlayerStatus(PlayerEngine& engine, const SlaveStatus& status);

// What starts engine programs: WinExec, or a test's stand-in; null puts WinExec back.
using EngineLauncher = UINT (*)(LPCSTR commandLine, UINT showCommand);
void SetEngineLauncher(EngineLauncher launcher);

BOOL RegisterSlaveWindowClass(HINSTANCE instance);
// The QSlvWin windows' procedure (export 7).
LRESULT SlaveWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
