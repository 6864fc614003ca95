// The handler behind the MIDI input entry: channel messages are recorded into a running recording's
// take and echoed to the thru port; an input error suspends the handler until the main window has
// restarted the input.

#include "EngineApi.h"

#include "EngineState.h"
#include "Recording.h"
#include "Thru.h"
#include "engine/EngineClient.h"
#include "engine/MetronomeConfig.h"
#include "engine/ThruConfig.h"
#include "platform/Messages.h"
#include "platform/Multimedia.h"

using namespace engine;

namespace {

void HandleData(EngineShared& shared, uint32_t message)
{
    const auto status = static_cast<uint8_t>(message);
    const auto data1 = static_cast<uint8_t>(message >> 8);
    const auto data2 = static_cast<uint8_t>(message >> 16);
    if (status >= 0xF0)
        return; // system messages are neither recorded nor echoed
    shared.engLastInTime = GetTickCount();
    const Song* song = shared.engSong;
    if (song && (song->transport.flags & TS_RECORDING) && shared.engRecordBuffer && shared.engRecordSong)
        RecordMessage(*shared.engRecordBuffer, shared.engRecordSong->transport.clock, status, data1, data2);
    // Running-status data bytes are no message of their own to echo.
    EngineClient* client = Client();
    if (status < 0x80 || !shared.engOutPorts || !client || !client->song.metronome)
        return;
    ThruConfig* thru = client->song.metronome->thru;
    if (thru && thru->enabled)
        EchoThru(shared, *thru, status, data1, data2);
}

void ReportInputError(EngineShared& shared, HDRVR input, UINT message)
{
    ++shared.engMidiInSuspend;
    if (const EngineClient* client = Client())
        PostMessage(client->mainWindow, message, EngMidiInIndex(HMIDIIN(input.value)), 0);
}

} // namespace

extern "C" void EngMidiInProc(HDRVR input, UINT message, ULONG_PTR, ULONG_PTR param1, ULONG_PTR)
{
    EngineShared& shared = g_shared;
    if (shared.engMidiInSuspend)
        return;
    ++shared.engInCallback;
    if (message == MM_MIM_DATA)
        HandleData(shared, static_cast<uint32_t>(param1));
    else if (message == MM_MIM_ERROR || message == MM_MIM_LONGERROR)
        ReportInputError(shared, input, message);
    --shared.engInCallback;
}

extern "C" uint16_t EngMidiInIndex(HMIDIIN input)
{
    const EngineShared& shared = g_shared;
    for (uint16_t i = 0; shared.engInHandles && i < shared.engInCount; ++i) {
        if (shared.engInHandles[i] == input)
            return i;
    }
    return 0;
}
