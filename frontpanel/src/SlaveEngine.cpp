/*
 * Runs an external engine program and makes its message protocol look like plain calls that return
 * a result. Start creates a hidden notice window and launches the program with that window's
 * number; the program's hello gives its own window and settles how it answers. SendCommand then
 * sends a command and, if the answer is only pending, pumps messages in Wait until a completion
 * fills the reply slot or the program's window is gone. Reports arriving at the notice window go
 * to the meter, the transport and the play list. A timer notices a vanished program, and the next
 * command other than quit or close-file launches it again.
 */
#include "SlaveEngine.h"

#include "BrisantaIds.h"
#include "DoorAnimator.h"
#include "FrontPanel.h"
#include "LedMeter.h"
#include "PlayListBase.h"
#include "RackApp.h"
#include "Transport.h"

#include "rack/ResourceCache.h"
#include "rack/Settings.h"

#include "platform/Dialogs.h"
#include "platform/Input.h"
#include "platform/Strings.h"
#include "platform/Tasks.h"
#include "platform/Windows.h"

#include <cstdio>
#include <optional>

namespace {

// Indexed by engine type, so the window procedure can get from a window's control id to its
// object.
std::array<SlaveEngine*, 2> g_engines {};
EngineLauncher g_launcher = &WinExec;

constexpr UINT kWatchTimer = 1;
constexpr uint16_t kAnswerAllowed = 1;
constexpr uint16_t kAnswerRefused = 2;
constexpr LRESULT kCloseDropped = 1;
constexpr LRESULT kCloseCancelled = 2;
constexpr LRESULT kNoPosition = -1;
constexpr int kCommandLineSize = 200;
// Below this a RAK_CLOSEFILE result is a code, never the address of a path.
constexpr LRESULT kSmallestPathAddress = 0x10000;

// Indexed by engine type like g_engines: the wave entry must stay first and the MIDI entry second.
struct EngineLook {
    int section;
    const char* editor;
    int door;
};
constexpr EngineLook kLooks[] = { { kDatPlayer, "Fonotek", kWaveDoor }, { kMidiPlayer, "Kesmo", kMidiDoor } };

// The wave meter: two bars of nine LED bitmaps.
constexpr int16_t kWaveMeterMax = 10;
constexpr int kWaveMeterSegments = 9;
constexpr int kWaveMeterGap = 3;
constexpr int kWaveMeterGreen = 5;
constexpr int kWaveMeterYellow = 2;
// The MIDI meter: sixteen drawn bars of eight segments with a peak.
constexpr int16_t kMidiMeterMax = 8;
constexpr int kMidiMeterSegments = 8;
constexpr int kMidiMeterGapA = 2;
constexpr int kMidiMeterGapB = 1;
constexpr int kMeterId = 1;

// End Task, the close box, Alt+F4 or the system menu's Close, asked of the program's frame.
bool IsCloseRequest(const MSG& msg, HWND frame)
{
    // Windows uses the low four bits of a WM_SYSCOMMAND wParam itself, so they are masked off:
    // 0xF063 still counts as SC_CLOSE, 0xF060.
    return msg.hwnd == frame
        && (msg.message == WM_CLOSE || (msg.message == WM_SYSCOMMAND && (msg.wParam & 0xFFF0) == SC_CLOSE));
}

// Commands during which SendCommand disables the top window, so that the user cannot operate the
// panel until the answer is in.
bool WaitsDisabled(uint8_t code)
{
    return code == RAK_PLAY || code == RAK_RECORD || code == RAK_OPEN || code == RAK_CLOSEFILE;
}

// Gives the item's rectangle in panel coordinates by converting its two corners separately; an
// item the panel lacks gives an empty rectangle at 0, 0.
RECT ItemRect(HWND panel, int id)
{
    RECT r {};
    HWND item = GetDlgItem(panel, id);
    if (!item)
        return r;
    GetWindowRect(item, &r);
    ScreenToClient(panel, reinterpret_cast<POINT*>(&r.left));
    ScreenToClient(panel, reinterpret_cast<POINT*>(&r.right));
    return r;
}

// Notes the active and focus windows and gives them back, each only if it still exists.
class FocusKeeper {
public:
    FocusKeeper()
        : m_active(GetActiveWindow())
        , m_focus(GetFocus())
    {
    }
    void Restore() const
    {
        if (IsWindow(m_active))
            SetActiveWindow(m_active);
        if (IsWindow(m_focus))
            SetFocus(m_focus);
    }

private:
    HWND m_active;
    HWND m_focus;
};

} // namespace

SlaveEngine::SlaveEngine(uint8_t type)
    : m_type(type)
    , m_message(RegisterWindowMessage(kSlaveMessageName))
{
    g_engines[type] = this;
}

SlaveEngine::~SlaveEngine()
{
    // The window goes while the object is still registered, so messages sent during its
    // destruction still find a living engine.
    if (IsWindow(m_noticeWindow))
        DestroyWindow(m_noticeWindow);
    // Another engine of the same type may have registered since; its entry must stay.
    if (g_engines[m_type] == this)
        g_engines[m_type] = nullptr;
}

SlaveEngine* SlaveEngine::OfType(int type)
{
    return type >= 0 && type < 2 ? g_engines[static_cast<size_t>(type)] : nullptr;
}

template <class Done>
void SlaveEngine::Wait(Done done, bool accelerators)
{
    // Waits can nest, because a dispatched message may send another command. A close request
    // posted again by an inner wait is caught by the outer one, so it takes effect only after the
    // outermost wait ends.
    RackApp* app = FrontPanel().app;
    const HWND frame = GetTopLevelWindow();
    std::optional<MSG> heldClose;
    ++m_waits;
    while (!done()) {
        MSG msg;
        // Messages sent by the engine program are handled inside PeekMessage, which may then
        // report an empty queue. That is why the condition is tested once more before going to
        // sleep.
        if (PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE)) {
            // Closing now would ask the engine to quit in the middle of what it is doing, and it
            // would refuse without a word.
            if (IsCloseRequest(msg, frame)) {
                if (!heldClose)
                    heldClose = msg;
            } else if (!accelerators || !app || !app->TranslateAccel(&msg)) {
                TranslateMessage(&msg);
                DispatchMessage(&msg);
            }
        } else if (!done()) {
            // The watch timer wakes the wait at least every kEngineWatchMs.
            WaitMessage();
        }
        // Tested after every round, since a watch timer tick just dispatched may have cleared
        // m_slaveWindow. The caller must check for itself whether its condition came true.
        if (!IsWindow(m_slaveWindow))
            break;
    }
    --m_waits;
    if (heldClose)
        PostMessage(heldClose->hwnd, heldClose->message, heldClose->wParam, heldClose->lParam);
}

// Returns the program's answer, waiting for it if need be, or defaultValue when there is no engine
// or it vanishes during the wait. Callers choose the default so that a missing engine leads to the
// outcome they want.
LRESULT SlaveEngine::SendCommand(uint8_t code, LPARAM lParam, LPARAM defaultValue, BOOL restore)
{
    WatchEngine();
    // Quitting or closing a file makes no sense for a program that is gone, so these two codes do
    // not start a new one.
    if (m_lost && code != RAK_QUIT && code != RAK_CLOSEFILE)
        Launch();
    if (!m_message || !m_slaveWindow)
        return defaultValue;
    int slot = 0;
    // Only in this mode can several commands be outstanding, each with its own slot; the other
    // modes use slot 0. With all ten slots waiting the command is not sent and 0 comes back, not
    // the default.
    if (m_replyMode == RAKM_ASYNC2) {
        slot = m_slots.FirstFree();
        if (slot < 0)
            return 0;
    }
    // The direct reply goes into the slot. RAKR_PENDING there means the real result comes later
    // through RAKN_DONE, which overwrites it and so ends the wait below.
    m_slots[slot] = IsWindow(m_slaveWindow)
        ? SendMessage(m_slaveWindow, m_message, SlaveWParam(code, static_cast<uint8_t>(slot)), lParam)
        : 0;
    if (m_slots[slot] == kSlotPending) {
        HWND top = GetTopLevelWindow();
        const FocusKeeper focus;
        bool wasDisabled = false;
        const bool disable = WaitsDisabled(code) && IsWindow(top);
        if (disable) {
            // A command sent from inside another's wait finds the window already disabled and must
            // leave it so: if a play disabled it, a nested close-file must not enable it before
            // the play is answered.
            wasDisabled = !IsWindowEnabled(top);
            EnableWindow(top, FALSE);
        }
        Wait([&] { return m_slots[slot] != kSlotPending; }, true);
        // An engine gone gets the command's default.
        if (m_slots[slot] == kSlotPending)
            m_slots[slot] = defaultValue;
        // Enabling comes before restoring the focus, because a disabled window cannot take it.
        if (disable && !wasDisabled && IsWindow(top))
            EnableWindow(top, TRUE);
        if (restore)
            focus.Restore();
    }
    // The result is copied out before the slot is freed, since freeing overwrites it.
    const LRESULT result = m_slots[slot];
    m_slots.Free(slot);
    return result;
}

// Climbs from the notice window through its parents to the outermost window, which is the one
// disabled during waits and watched for close requests.
HWND SlaveEngine::GetTopLevelWindow() const
{
    HWND top = m_noticeWindow;
    for (HWND parent = GetParent(top); parent; parent = GetParent(parent))
        top = parent;
    return top;
}

BOOL SlaveEngine::Launch()
{
    // Cleared before the attempt, so a start that fails is not tried again by each later command;
    // these get their defaults instead.
    m_lost = FALSE;
    m_slaveWindow = HWND();
    m_startFailed = FALSE;
    m_ready = FALSE;
    m_replyMode = RAKM_SYNC;
    // Answers still expected from an earlier program will never come, so all slots start out free.
    m_slots = ReplySlots {};
    char program[kEnginePathSize];
    Settings::ReadString(kLooks[m_type].section, kEditorKey, kLooks[m_type].editor, program, sizeof program);
    char line[kCommandLineSize];
    // The notice window's number follows the switch directly, in decimal, and tells the program
    // where to send its hello.
    std::snprintf(line, sizeof line, "%s %s%d %s", program, kSlaveSwitch, m_noticeWindow.value, kAsync2Switch);
    // The hello is taken only while this flag is set, so the program must introduce itself before
    // the launcher returns.
    m_launching = TRUE;
    const UINT started = g_launcher(line, SW_HIDE);
    m_launching = FALSE;
    // WinExec reports success with values above 31.
    if (started < 32)
        return FALSE;
    // A program that answers asynchronously must first report RAKN_READY. Accelerators stay off
    // here, as a key could otherwise send a command to a program that is not ready.
    if (m_replyMode == RAKM_ASYNC || m_replyMode == RAKM_ASYNC2)
        Wait([this] { return m_ready != FALSE; }, false);
    // TRUE says only that the program was started. If it sent no hello, m_slaveWindow is still
    // null and commands return their defaults.
    return TRUE;
}

BOOL SlaveEngine::Start(HWND panel)
{
    m_panel = panel;
    m_fileName[0] = '\0';
    // The notice window must exist before Launch, which passes its number on. Its child id is the
    // engine type, by which SlaveWindowProc finds this object.
    m_noticeWindow = CreateWindow(kSlaveWindowClassName, "", WS_CHILD, 0, 0, 0, 0, panel,
        HMENU(static_cast<WORD>(m_type)), FrontPanel().instance, nullptr);
    if (!m_noticeWindow)
        return 0;
    if (DoorAnimator* doors = FrontPanel().doors)
        doors->CreateDoor(kLooks[m_type].door, panel);
    const FocusKeeper focus;
    // Set before Launch, whose wait already relies on the timer to wake it and to notice a program
    // that dies.
    SetTimer(m_noticeWindow, kWatchTimer, kEngineWatchMs, nullptr);
    const BOOL started = Launch();
    BuildMeter();
    focus.Restore();
    // A hello naming no existing window counts as a failed start, although the program itself was
    // launched.
    if (m_startFailed)
        return 0;
    return started;
}

void SlaveEngine::BuildMeter()
{
    if (m_type == kWaveEngine) {
        ResourceCache* cache = FrontPanel().cache;
        const char* names[] = { "LEDROF", "LEDYOF", "LEDGOF", nullptr, "LEDRON", "LEDYON", "LEDGON" };
        // The null name leaves the fourth place without a bitmap while the other six keep their
        // index.
        for (size_t i = 0; i < m_meterBitmaps.size(); ++i)
            m_meterBitmaps[i] = names[i] && cache ? cache->AddBitmap(names[i]) : HBITMAP();
        const RECT first = ItemRect(m_panel, IDC_METER_SCALE_FIRST);
        const RECT last = ItemRect(m_panel, IDC_METER_SCALE_LAST);
        const RECT left = ItemRect(m_panel, IDC_METER_LEFT_LABEL);
        const RECT right = ItemRect(m_panel, IDC_METER_RIGHT_LABEL);
        // The space between the two bars is the distance between the two labels, so the bars line
        // up with them.
        m_meter = std::make_unique<LedMeter>(kWaveMeterMax, m_meterBitmaps.data(), 2, kWaveMeterSegments,
            kWaveMeterGap, right.top - left.bottom, kWaveMeterGreen, kWaveMeterYellow);
        // The meter reaches 4 pixels left of the first scale mark and 2 right of the last: with
        // marks from 20 to 120 it starts at 16 and is 106 wide, ending at 122.
        const int x = first.left - 4;
        const int y = left.top - 4;
        m_meter->Create("", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | 0x0001, x, y, last.right + 2 - x,
            right.bottom - y, m_panel, kMeterId, nullptr);
    } else {
        const RECT lamp = ItemRect(m_panel, IDC_PLAY_LAMP);
        const RECT channels = ItemRect(m_panel, IDC_MIDI_CHANNELS);
        m_meter = std::make_unique<LedMeter>(
            kMidiMeterMax, nullptr, kSlaveLevelCount, kMidiMeterSegments, kMidiMeterGapA, kMidiMeterGapB, 0, 0);
        // The height leaves one row free above the channel item: a lamp top of 10 and a channel
        // top of 60 give 49 rows, 10 to 58.
        m_meter->Create("", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | LMS_VERTICAL | LMS_PEAK, channels.left,
            lamp.top, channels.right - channels.left, channels.top - 1 - lamp.top, m_panel, kMeterId, nullptr);
    }
    // Raised above its sibling controls without moving or resizing it.
    if (HWND meter = m_meter->Window())
        SetWindowPos(meter, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

// Closes the open take, then the program, then the panel's parts. A refusal at either of the first
// two steps returns 0 before anything here is torn down, so the unit can go on working.
BOOL SlaveEngine::Shutdown()
{
    // An engine program with a box of its own up does nothing it is told: its user answers first.
    // Inside a wait of ours the box belongs to the command waited for, which must end first.
    if (!m_waits && IsWindow(m_slaveWindow) && !IsWindowEnabled(m_slaveWindow))
        Wait([this] { return IsWindowEnabled(m_slaveWindow) != FALSE; }, true);
    if (m_fileName[0] && SendCommand(RAK_CLOSEFILE, reinterpret_cast<LPARAM>(m_fileName.data()), 0, TRUE)
            == kCloseCancelled)
        return 0;
    // An answer of 0 is a refusal. The default of 1 lets the shutdown go on when the program is
    // already gone.
    if (SendCommand(RAK_QUIT, 0, 1, TRUE) == 0)
        return 0;
    // Forgetting the window and the loss keeps later commands from launching the program again.
    m_slaveWindow = HWND();
    m_lost = FALSE;
    if (IsWindow(m_noticeWindow))
        KillTimer(m_noticeWindow, kWatchTimer);
    m_meter.reset();
    if (DoorAnimator* doors = FrontPanel().doors)
        doors->DestroyDoor(kLooks[m_type].door);
    return 1;
}

uint8_t SlaveEngine::Play()
{
    return LOBYTE(SendCommand(RAK_PLAY, 0, 1, TRUE));
}

uint8_t SlaveEngine::Stop()
{
    const uint8_t state = LOBYTE(SendCommand(RAK_STOP, 0, 1, TRUE));
    // The meter falls back only when the program really stopped; another answer leaves the levels
    // as they are.
    if ((state == RAKS_STOPPED || state == RAKS_ENDED) && m_meter)
        SendMessage(m_meter->Window(), UM_RESETLEVELS, 0, 0);
    ShowPosition();
    return state;
}

uint8_t SlaveEngine::Pause()
{
    return LOBYTE(SendCommand(RAK_PAUSE, 0, 1, TRUE));
}

uint8_t SlaveEngine::Forward(WORD code)
{
    // Code 2 is sent as 1, other codes unchanged. The position is then asked for separately, so
    // the display follows the winding.
    const uint8_t state = LOBYTE(SendCommand(RAK_FORWARD, code == 2 ? 1 : code, 1, TRUE));
    ShowPosition();
    return state;
}

uint8_t SlaveEngine::Rewind(WORD code)
{
    const uint8_t state = LOBYTE(SendCommand(RAK_REWIND, code == 2 ? 1 : code, 1, TRUE));
    ShowPosition();
    return state;
}

uint8_t SlaveEngine::GetState()
{
    return LOBYTE(SendCommand(RAK_GETSTATE, 0, 1, TRUE));
}

uint8_t SlaveEngine::Record()
{
    return LOBYTE(SendCommand(RAK_RECORD, 0, 1, TRUE));
}

LRESULT SlaveEngine::Edit()
{
    // Without restoring, a pending answer does not pull the focus back from the program that was
    // asked to show itself.
    return SendCommand(RAK_SHOW, 0, 0, FALSE);
}

int SlaveEngine::Load(LPCSTR path)
{
    return static_cast<int>(SlaveResult(SendCommand(RAK_OPEN, reinterpret_cast<LPARAM>(path), 0, TRUE)));
}

LRESULT SlaveEngine::Save(LPCSTR path)
{
    return SendCommand(RAK_SAVE, reinterpret_cast<LPARAM>(path), 0, TRUE);
}

int SlaveEngine::ShowPosition()
{
    // An answer of all one bits means no position and leaves the display alone. Otherwise the low
    // word holds seconds: 125 shows as 2 and 5. With no engine the default 0 shows zero time.
    const LRESULT result = SendCommand(RAK_GETPOSITION, kNoPosition, 0, TRUE);
    if (SlaveResult(result) == 0xFFFFFFFFu)
        return 0;
    const int seconds = LOWORD(static_cast<uint64_t>(result));
    if (m_transport)
        m_transport->ShowTime(seconds / 60, seconds % 60);
    return seconds;
}

void SlaveEngine::AnimateRun()
{
    if (DoorAnimator* doors = FrontPanel().doors)
        doors->Start(kLooks[m_type].door, 1);
}

void SlaveEngine::AnimateStop()
{
    if (DoorAnimator* doors = FrontPanel().doors)
        doors->Stop(kLooks[m_type].door);
}

void SlaveEngine::ForwardActivateApp(WPARAM wParam, LPARAM lParam)
{
    const HTASK other(LOWORD(static_cast<uint64_t>(lParam)));
    // Passed on only when the other task is not the engine program's own.
    if (m_slaveWindow && IsWindow(m_slaveWindow) && other != GetWindowTask(m_slaveWindow))
        SendMessage(m_slaveWindow, WM_ACTIVATEAPP, wParam, MAKELPARAM(other.value, 0));
}

// A window known but no longer existing means the program went away on its own. OnEngineLost
// clears the handle, so each loss is handled once.
void SlaveEngine::WatchEngine()
{
    if (m_slaveWindow && !IsWindow(m_slaveWindow))
        OnEngineLost();
}

void SlaveEngine::OnEngineLost()
{
    m_slaveWindow = HWND();
    m_lost = TRUE;
    // The take's name goes too, or Shutdown and the next record request would try to close a file
    // the new program does not have open.
    m_fileName[0] = '\0';
    if (m_meter)
        SendMessage(m_meter->Window(), UM_RESETLEVELS, 0, 0);
    if (m_transport)
        m_transport->SetState(RAKS_STOPPED);
    // Called even after SetState, which does nothing when the transport is missing or already
    // stopped.
    AnimateStop();
}

LRESULT SlaveEngine::HandleMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // If registering the message failed, m_message is 0, the same as WM_NULL; the second test
    // keeps such messages from being read as notifications.
    if (msg == m_message && m_message)
        return OnNotification(SlaveCode(wParam), lParam, SlaveSlot(wParam));
    if (msg == WM_TIMER && wParam == kWatchTimer) {
        WatchEngine();
        return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

uint16_t SlaveEngine::OnNotification(uint8_t code, LPARAM lParam, uint8_t slot)
{
    if (code == RAKN_HELLO) {
        // Only the program being started may introduce itself, and only once.
        if (!m_launching || m_slaveWindow)
            return 1;
        m_slaveWindow = HWND(LOWORD(static_cast<uint64_t>(lParam)));
        if (!m_slaveWindow || !IsWindow(m_slaveWindow)) {
            m_slaveWindow = HWND();
            m_startFailed = TRUE;
            return 1;
        }
        // Asked while the hello is still being handled, so Launch finds the mode settled when the
        // launcher returns. An answer other than the two known ones means synchronous replies.
        const uint32_t answer = SlaveResult(SendMessage(m_slaveWindow, m_message, SlaveWParam(RAK_QUERYASYNC), 0));
        m_replyMode = answer == RAKR_PENDING ? RAKM_ASYNC : answer == RAKR_ASYNC2 ? RAKM_ASYNC2 : RAKM_SYNC;
        m_slots.mode = m_replyMode;
        return 1;
    }
    // Nothing is taken from a program that is not (or no longer) our engine.
    if (!m_slaveWindow)
        return 1;
    switch (code) {
    case RAKN_STATUS: {
        const auto* status = reinterpret_cast<const SlaveStatus*>(lParam);
        if (!status)
            return 1;
        if (m_meter)
            SendMessage(m_meter->Window(), UM_SETLEVELS, 0, reinterpret_cast<LPARAM>(status->levels));
        ApplyPlayerStatus(*this, *status);
        return 1;
    }
    case RAKN_RECORDFILE: {
        const auto* path = reinterpret_cast<LPCSTR>(lParam);
        if (!path)
            return 1;
        // Copied with at most 145 characters and a terminator. A name held here marks a take still
        // to be closed before quitting or recording anew.
        lstrcpyn(m_fileName.data(), path, static_cast<int>(m_fileName.size()));
        if (m_playList)
            m_playList->AppendEntry(m_fileName.data());
        return 1;
    }
    case RAKN_RECORDREQUEST:
        return OnRecordRequest();
    case RAKN_DONE:
        // A completion nobody waits for is dropped.
        if (slot < ReplySlots::kCount && m_slots[slot] == kSlotPending) {
            m_slots[slot] = lParam;
            // Wakes Wait from WaitMessage, so it tests its condition at once instead of at the
            // next timer tick.
            PostMessage(m_noticeWindow, WM_NULL, 0, 0);
        }
        return 1;
    case RAKN_READY:
        m_ready = TRUE;
        PostMessage(m_noticeWindow, WM_NULL, 0, 0);
        return 1;
    default:
        return 1;
    }
}

// Decides whether the program may start a new recording while an earlier take may still be open.
// It sends a command from inside a notification, so it can run within another command's wait.
uint16_t SlaveEngine::OnRecordRequest()
{
    if (!m_fileName[0])
        return kAnswerAllowed;
    // The default is a cancel, so a vanished engine refuses the recording instead of giving up the
    // take.
    const LRESULT result =
        SendCommand(RAK_CLOSEFILE, reinterpret_cast<LPARAM>(m_fileName.data()), kCloseCancelled, TRUE);
    if (result == kCloseDropped) {
        if (m_playList)
            m_playList->ReplaceEntry(m_fileName.data(), "");
        return kAnswerAllowed;
    }
    // A cancel, or an engine that could not answer, keeps the take and refuses the recording.
    if (result < kSmallestPathAddress)
        return kAnswerRefused;
    // The result is the address of the take's new path. The list entry is found by the old name,
    // so that name is cleared only afterwards.
    if (m_playList)
        m_playList->ReplaceEntry(m_fileName.data(), reinterpret_cast<LPCSTR>(result));
    m_fileName[0] = '\0';
    return kAnswerAllowed;
}

void ApplyPlayerStatus(PlayerEngine& engine, const SlaveStatus& status)
{
    // Single mode is set before the state goes on, so the end of this play does not step the list
    // to another item.
    if (status.state == RAKS_STARTED && engine.PlayList())
        engine.PlayList()->SetMode(kModeSingle);
    Transport* transport = engine.TransportOf();
    if (!transport)
        return;
    transport->SetState(LOBYTE(status.state));
    const auto minutes = static_cast<int16_t>(status.minutes);
    const auto seconds = static_cast<int16_t>(status.seconds);
    // Negative values, such as 0xFFFF read as -1, leave the shown time as it is.
    if (minutes >= 0 && seconds >= 0)
        transport->ShowTime(minutes, seconds);
}

void SetEngineLauncher(EngineLauncher launcher)
{
    g_launcher = launcher ? launcher : &WinExec;
}

BOOL RegisterSlaveWindowClass(HINSTANCE instance)
{
    WNDCLASS notices {};
    notices.lpfnWndProc = &SlaveWindowProc;
    notices.hInstance = instance;
    notices.hCursor = LoadCursor(HINSTANCE(), IDC_ARROW);
    notices.hbrBackground = GetStockObject(WHITE_BRUSH);
    notices.lpszClassName = kSlaveWindowClassName;
    return RegisterClass(&notices) != 0;
}

// The window's control id is the engine type; with no engine registered under it, default handling
// applies.
LRESULT SlaveWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (SlaveEngine* engine = SlaveEngine::OfType(GetDlgCtrlID(hwnd)))
        return engine->HandleMessage(hwnd, msg, wParam, lParam);
    return DefWindowProc(hwnd, msg, wParam, lParam);
}
