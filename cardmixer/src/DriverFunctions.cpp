// Channel functions over the card's installable driver, and the driver's notices. Every change
// the program asks for is counted first, so the panel skips the notices it causes itself.

#include "cardmixer/ChannelFunctions.h"
#include "platform/Messages.h"
#include "platform/Tasks.h"

namespace cardmixer {

namespace fn {

namespace {

constexpr DWORD kOn = 0xFFFF;

LRESULT Send(UINT message, LPARAM p1, LPARAM p2) { return SendDriverMessage(State.driver, message, p1, p2); }

// The driver answers through CardDriverReplyProc, which stores the selection in State. The field
// is cleared first because the callback ignores zero, and the reply has to arrive before Send
// returns, as the callback instance is freed right after.
DWORD QuerySelection()
{
    auto reply = reinterpret_cast<CardDriverReplyFn>(MakeProcInstance(reinterpret_cast<FARPROC>(&CardDriverReplyProc), HINSTANCE()));
    State.driverSelection = 0;
    Send(CDRV_QUERYSELECT, reinterpret_cast<LPARAM>(reply), 0);
    FreeProcInstance(reinterpret_cast<FARPROC>(reply));
    return State.driverSelection;
}

} // namespace

WORD DriverSelectSet(WORD input, DWORD value)
{
    // Switching an input off sends nothing and counts nothing; the selection moves when another
    // input is switched on.
    if (LOWORD(value) == 0)
        return 0;
    ++State.driverOwnChanges;
    Send(CDRV_SELECT, input, 0);
    // A new selection changes which line DriverSelectionLevelGet reads, so the record gain group
    // is refreshed here.
    if (State.recordGainStereoGroup)
        State.recordGainStereoGroup->Refresh();
    return 0;
}
WORD DriverSelectGet(WORD input, DWORD* value)
{
    *value = QuerySelection() == input ? kOn : 0;
    return 0;
}

WORD DriverModeSet(WORD mode, DWORD value)
{
    // The mode change is counted here and DriverSelectSet counts its own, so a nonzero value adds
    // 2. With a zero value the mode is still sent, but the selection stays.
    ++State.driverOwnChanges;
    Send(CDRV_SETMODE, 1, mode);
    return DriverSelectSet(1, value);
}
WORD DriverModeGet(WORD mode, DWORD* value)
{
    DWORD current = 0;
    Send(CDRV_GETMODE, 1, reinterpret_cast<LPARAM>(&current));
    // The driver's mode is reduced to 0 or 1 before the comparison, so a channel bound with
    // another mode number reads as off.
    if ((current ? 1 : 0) == mode)
        return DriverSelectGet(1, value);
    *value = 0;
    return 0;
}

WORD DriverLevelSet(WORD line, DWORD value)
{
    ++State.driverOwnChanges;
    return static_cast<WORD>(Send(CDRV_SETLEVEL, line, value));
}
WORD DriverLevelGet(WORD line, DWORD* value) { return static_cast<WORD>(Send(CDRV_GETLEVEL, line, reinterpret_cast<LPARAM>(value))); }

WORD DriverSelectionLevelSet(WORD, DWORD value) { return DriverLevelSet(static_cast<WORD>(QuerySelection()), value); }
WORD DriverSelectionLevelGet(WORD, DWORD* value) { return DriverLevelGet(static_cast<WORD>(QuerySelection()), value); }

WORD DriverSwitchSet(WORD line, DWORD value)
{
    bool on = LOWORD(value) != 0;
    // Switching off counts as two changes and switching on as one, so the count differs although a
    // single message is sent.
    State.driverOwnChanges += on ? 1 : 2;
    return static_cast<WORD>(Send(CDRV_SETSWITCH, line, on ? 1 : 0));
}
WORD DriverSwitchGet(WORD line, DWORD* value)
{
    WORD state = 0;
    WORD result = static_cast<WORD>(Send(CDRV_GETSWITCH, line, reinterpret_cast<LPARAM>(&state)));
    // On an error the caller's value is left untouched.
    if (result == 0)
        *value = state ? kOn : 0;
    return result;
}

} // namespace fn

void CardDriverReplyProc(DWORD selection)
{
    if (selection)
        State.driverSelection = selection;
}

void CardDriverNotifyProc(WORD first, WORD, WORD, WORD window, WORD, WORD, WORD low, WORD high)
{
    // The notice is queued, so the panel handles it after the driver's callback has returned. A
    // low of 5 and a high of 2 arrive as 0x00020005.
    PostMessage(HWND(window), UM_DRIVERNOTIFY, first, static_cast<LPARAM>(MAKELONG(low, high)));
}

void OpenCardDriver() { State.driver = OpenDriver(State.driverName, nullptr, 0); }

// The driver gets the address of State.notice, so the callback and window are filled in first and
// the record must stay in place until DriverNoticesOff.
void DriverNoticesOn(HWND panel)
{
    State.notice = CardDriverNotice {};
    State.notice.proc = reinterpret_cast<CardDriverNotifyFn>(
        MakeProcInstance(reinterpret_cast<FARPROC>(&cardmixer::CardDriverNotifyProc), HINSTANCE()));
    State.notice.window = panel.value;
    fn::Send(CDRV_NOTIFYON, reinterpret_cast<LPARAM>(&State.notice), 0);
}

void DriverNoticesOff()
{
    // Notices are stopped before the callback is freed, or the driver could call a freed instance.
    // This needs the driver still open, so it belongs before StopMixerNotifications.
    fn::Send(CDRV_NOTIFYOFF, reinterpret_cast<LPARAM>(&State.notice), 0);
    FreeProcInstance(reinterpret_cast<FARPROC>(State.notice.proc));
    State.notice.proc = nullptr;
}

} // namespace cardmixer
