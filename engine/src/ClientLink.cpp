#include "ClientLink.h"

#include "EngineState.h"
#include "engine/EngineClient.h"
#include "engine/EngineTypes.h"
#include "platform/Messages.h"

namespace engine {

namespace {

    // The Stop command's lParam says why the engine stopped.
    const LPARAM kStopPoolDry = MAKELPARAM(0xFFFF, 0xFFFF);
    const LPARAM kStopRefillFailed = MAKELPARAM(0x0000, 0xFFFF);

} // namespace

void StopTransportForDryPool()
{
    EngineClient* client = Client();
    if (!client)
        return;
    uint16_t& flags = client->song.transport.flags;
    flags = static_cast<uint16_t>((flags & ~(TS_PLAYING | TS_STANDBY | TS_RECORDING | TS_CLOCK_ONLY)) | TS_STOPPING);
    PostMessage(client->mainWindow, WM_COMMAND, kEngStopCommand, kStopPoolDry);
}

void ReportRefillFailure()
{
    EngineClient* client = Client();
    if (client && (client->song.transport.flags & TS_RECORDING))
        SendMessage(client->mainWindow, WM_COMMAND, kEngStopCommand, kStopRefillFailed);
}

} // namespace engine
