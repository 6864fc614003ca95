// The card's installable driver: opened by its file name, it keeps the card's levels, switches and
// input selection and calls the program's notice procedures after each change.

#include "card/CardProfiles.h"
#include "card/VirtualCard.h"

using platform::card::VirtualCard;
using platform::testing::kPointerArg;

namespace {

std::string LinePath(std::string_view what, LPARAM line) { return "driver." + std::string(what) + "." + std::to_string(line); }

} // namespace

// Names are compared without case or extension, so "CS31BA11" opens "cs31ba11.drv". A card without
// a driver is ruled out first, because an empty name would otherwise match its empty driver name.
HDRVR OpenDriver(LPCSTR driverName, LPCSTR, LPARAM)
{
    VirtualCard& card = VirtualCard::Get();
    card.Log("OpenDriver", 0, 0, 0, 0);
    const std::string& ours = card.Profile().driverName;
    if (!driverName || ours.empty() || platform::card::ModuleFileKey(driverName) != platform::card::ModuleFileKey(ours))
        return HDRVR();
    return card.OpenDriverHandle();
}

// Answers 1 or 0 here, not one of the MMSYSERR codes that SendDriverMessage returns.
LRESULT CloseDriver(HDRVR driver, LPARAM, LPARAM)
{
    VirtualCard& card = VirtualCard::Get();
    card.Log("CloseDriver", driver.value, 0, 0, 0);
    return card.CloseDriverHandle(driver) ? 1 : 0;
}

LRESULT SendDriverMessage(HDRVR driver, UINT message, LPARAM param1, LPARAM param2)
{
    VirtualCard& card = VirtualCard::Get();
    bool p1Pointer = message == CDRV_QUERYSELECT || message == CDRV_NOTIFYON || message == CDRV_NOTIFYOFF;
    bool p2Pointer = message == CDRV_GETLEVEL || message == CDRV_GETSWITCH || message == CDRV_GETMODE;
    // Logged before the handle is checked, so messages to a closed driver are on record too.
    card.Log("SendDriverMessage", driver.value, message, p1Pointer ? kPointerArg : param1, p2Pointer ? kPointerArg : param2);
    if (!card.DriverOpen(driver))
        return MMSYSERR_INVALHANDLE;
    // Called after the write, so a notice procedure that reads back finds the new value.
    auto changed = [&](bool switchOff, LPARAM line) {
        card.NotifyDriverChange(card.DriverNotices(switchOff), static_cast<DWORD>(line));
        return MMSYSERR_NOERROR;
    };
    switch (message) {
    case CDRV_SELECT:
        card.Write("driver.select", static_cast<DWORD>(param1));
        return changed(false, 0);
    // Answers by calling the function in parameter 1. A null one is accepted without error, while
    // the other queries refuse a null pointer.
    case CDRV_QUERYSELECT:
        if (auto reply = reinterpret_cast<CardDriverReplyFn>(param1))
            reply(card.Read("driver.select"));
        return MMSYSERR_NOERROR;
    case CDRV_SETLEVEL:
        card.Write(LinePath("level", param1), static_cast<DWORD>(param2));
        return changed(false, param1);
    case CDRV_GETLEVEL:
        if (!param2)
            return MMSYSERR_INVALPARAM;
        *reinterpret_cast<DWORD*>(param2) = card.ReadLevel(LinePath("level", param1));
        return MMSYSERR_NOERROR;
    // Any value but zero is stored as 1. Off is passed on separately because the number of notices
    // for a change is set apart for on and off.
    case CDRV_SETSWITCH:
        card.Write(LinePath("switch", param1), param2 ? 1 : 0);
        return changed(param2 == 0, param1);
    // Writes a WORD where the level and mode queries write a DWORD, so the program's variable need
    // only be two bytes.
    case CDRV_GETSWITCH:
        if (!param2)
            return MMSYSERR_INVALPARAM;
        *reinterpret_cast<WORD*>(param2) = static_cast<WORD>(card.Read(LinePath("switch", param1)));
        return MMSYSERR_NOERROR;
    case CDRV_GETMODE:
        if (!param2)
            return MMSYSERR_INVALPARAM;
        *reinterpret_cast<DWORD*>(param2) = card.Read("driver.mode");
        return MMSYSERR_NOERROR;
    case CDRV_SETMODE:
        card.Write("driver.mode", static_cast<DWORD>(param2));
        return changed(false, 0);
    case CDRV_NOTIFYON:
        card.AddDriverNotice(reinterpret_cast<const CardDriverNotice*>(param1));
        return MMSYSERR_NOERROR;
    case CDRV_NOTIFYOFF:
        card.RemoveDriverNotice(reinterpret_cast<const CardDriverNotice*>(param1));
        return MMSYSERR_NOERROR;
    }
    return MMSYSERR_NOTSUPPORTED;
}
