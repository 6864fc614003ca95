// The program state the channel functions share, and the start and end of the card's notices.

#include "cardmixer/CardTable.h"
#include "cardmixer/ChannelFunctions.h"
#include "cardmixer/MixerLibrary.h"
#include "platform/Resources.h"

#include <cstdlib>
#include <cstring>

namespace cardmixer {

// The functions in this file and the driver channel functions all work on this one object, so a
// handle stored by one call is the handle the next call uses.
CardState State;

namespace {
constexpr UINT kDriverMidString = 580;
constexpr UINT kDriverPidString = 581;
constexpr UINT kDriverNameString = 582;
} // namespace

void ResetCardState()
{
    // The assignment drops the driver and mixer handles without closing them, so
    // StopMixerNotifications has to run first while either is open.
    State = CardState {};
    ChannelTableNeedsBuilding = true;
    ChannelTable = {};
    DeleteMixerLibrary();
}

// The ids compare as the 16-bit values a device reports: "-1" is 0xFFFF.
void ReadCardDriverIds(HINSTANCE program)
{
    char text[16] = "-1";
    // LoadString returns 0 for a missing string and may have emptied the buffer, so the default is
    // copied back before the conversion.
    if (LoadString(program, kDriverMidString, text, sizeof text) <= 0)
        std::strcpy(text, "-1");
    State.driverMid = static_cast<WORD>(std::atol(text));
    std::strcpy(text, "-1");
    if (LoadString(program, kDriverPidString, text, sizeof text) <= 0)
        std::strcpy(text, "-1");
    State.driverPid = static_cast<WORD>(std::atol(text));
    char name[33] = "";
    if (LoadString(program, kDriverNameString, name, sizeof name) > 0)
        std::strcpy(State.driverName, name);
    State.driverIdsRead = true;
}

void StartMixerNotifications(HWND panel, HINSTANCE program)
{
    State.panel = panel;
    // OpenCardDriver opens by State.driverName, which ReadCardDriverIds fills, so on this path the
    // name must already have been read.
    if (State.driverWaveCounted)
        OpenCardDriver();
    else if (!State.driverIdsRead)
        ReadCardDriverIds(program);
    if (IsMsMixMgrType(CardType))
        OpenMixerDevice(panel);
}

void StopMixerNotifications()
{
    // CloseDriver reports success with a nonzero value, the library's Close with 0. A handle is
    // cleared only on success, so a failed close can be tried again.
    if (State.driver && CloseDriver(State.driver, 0, 0))
        State.driver = HDRVR();
    if (State.mixer) {
        MsMixMgrLibrary* library = CurrentLibraryAs<MsMixMgrLibrary>();
        if (library && library->Close(State.mixer) == 0)
            State.mixer = HMIXER();
    }
}

void OpenMixerDevice(HWND panel)
{
    if (MsMixMgrLibrary* library = CurrentLibraryAs<MsMixMgrLibrary>())
        library->Open(&State.mixer, 0, panel.value, 0, CALLBACK_WINDOW);
}

} // namespace cardmixer
