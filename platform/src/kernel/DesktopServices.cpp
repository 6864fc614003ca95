#include "kernel/DesktopServices.h"

#include "cdrom/Mscdex.h"
#include "mci/MciDevices.h"
#include "mm/MmSystem.h"

namespace platform {

void EndDesktopServices()
{
    // What plays through the multimedia devices stops first, through the calls it plays with...
    cdrom::Mscdex::End();
    mci::CloseAllDevices();
    // ...then the devices, the timer events and the audio output they feed.
    mm::MmSystem::Get().End();
}

} // namespace platform
