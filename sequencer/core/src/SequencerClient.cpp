/*
 * Holds one shared client pointer; MainWindow gives a null handle while no client is set.
 */
#include "sequencer/core/SequencerClient.h"

#include "engine/EngineClient.h"

namespace {

EngineClient* g_client = nullptr;

} // namespace

void SetSequencerClient(EngineClient* client)
{
    g_client = client;
}

EngineClient* SequencerClient()
{
    return g_client;
}

HWND MainWindow()
{
    return g_client ? g_client->mainWindow : HWND();
}
