/*
 * Turns trouble with the block pool into a Stop command for the client's main window. Posting only
 * queues the command, which suits interrupt time, while sending waits until the window has handled
 * it.
 */
#include "ClientLink.h"

#include "EngineState.h"
#include "engine/EngineClient.h"
#include "engine/EngineTypes.h"
#include "platform/Messages.h"

namespace engine {

void StopTransportForDryPool()
{
    EngineClient* client = Client();
    if (!client)
        return;
    uint16_t& flags = client->song.transport.flags;
    // The flags change at once, before the window gets to the posted command.
    flags = static_cast<uint16_t>((flags & ~kStopClearedFlags) | TS_STOPPING);
    PostMessage(client->mainWindow, WM_COMMAND, kEngStopCommand, kEngStopPoolDry);
}

void ReportRefillFailure()
{
    EngineClient* client = Client();
    if (client && (client->song.transport.flags & TS_RECORDING))
        SendMessage(client->mainWindow, WM_COMMAND, kEngStopCommand, kEngStopRefillFailed);
}

} // namespace engine
