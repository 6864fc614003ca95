#pragma once
// The engine's shared block: the state that the sequencer's window code and the engine's interrupt-time
// code both read and write, one instance per desktop, exported field by field by ordinal (41-75).
// Counters stand in for locks: the tick does nothing while engLockCount is raised, the input handler
// nothing while engMidiInSuspend is, and the spare-block pool never allocates while engInCallback is.

#include "engine/EventBlock.h"
#include "platform/Types.h"

class Song;
class MetronomeConfig;
class TempoCursor;
class MeterCursor;
struct TrackPlayer;
class RecordBuffer;

// engDeviceFlags
constexpr uint16_t DEV_MIDIIN = 0x0001; // MIDI input open
constexpr uint16_t DEV_MIDIOUT = 0x0002; // MIDI output and timer open
constexpr uint16_t DEV_RECONFIG = 0x1000; // devices are being opened or closed

#pragma pack(push, 1)

// The tempo clock of a running transport. Times in microseconds unless named otherwise. The
// microseconds per clock and the accumulator are 32 bits wide: at slow tempos or small resolutions a
// clock lasts longer than 16 bits can hold, and a clock plus one 16 ms chunk must still fit.
struct ClockState {
    uint16_t ppq = 0;
    uint16_t quarterPpq = 0; // ppq / 4
    uint32_t tempo = 0; // per quarter note
    uint32_t usPerClock = 0; // tempo / ppq
    uint16_t remainder = 0; // tempo mod ppq
    uint16_t remainderQuarter = 0; // remainder / 4
    uint16_t remainderRest = 0; // remainder mod 4
    int32_t accumulator = 0; // gathered and not yet turned into clocks
    uint16_t clockCount = 0; // clocks since the last whole-quarter correction
    uint16_t quarterCount = 0; // clocks since the last quarter correction
    uint32_t lastTimeMs = 0; // timeGetTime up to which time has been counted
};

#pragma pack(pop)

static_assert(sizeof(ClockState) == 30);

// The PC-speaker metronome of a running transport.
struct MetronomeState {
    uint16_t* flags = nullptr; // the running song's transport flags
    uint16_t speakerOn = 0;
    uint16_t portValue = 0; // port 0x61 as last read, low two bits cleared after a click
    MetronomeConfig* config = nullptr; // null until a transport has started
};

// A driver segment held for one of the old-driver workarounds; 0 when none applies.
struct DriverSegmentRecord {
    HGLOBAL segment;
};

struct EngineShared {
    uint16_t engBlockBytes = 512; // not used
    uint16_t engBlockGrowth = 20; // not used
    uint32_t engMaxBlockSpan = kMaxBlockSpan;
    EventBlock** engBlockPool = nullptr; // spare blocks, poolCount of poolCapacity in use
    uint16_t poolCapacity = 0;
    uint16_t poolCount = 0;
    int16_t engPoolLevel = 0; // below 0: blocks asked of an empty pool
    uint16_t engInCallback = 0; // nesting of the timer and input handlers
    RecordBuffer* engRecordBuffer = nullptr;
    Song* engRecordSong = nullptr;
    uint32_t engRecordStart = 0; // clocks
    int16_t engRecordTrack = -1;
    TrackPlayer** engPlayers = nullptr; // engPlayerCount entries
    Song* engSong = nullptr; // non-null exactly while a transport run exists
    uint16_t engPlayerCount = 0;
    uint16_t engRecordRequested = 0;
    TempoCursor* engTempoCursor = nullptr;
    MeterCursor* engMeterCursor = nullptr;
    uint32_t engNextMeterTime = 0; // clocks
    uint16_t engClocksPerBeat = 0;
    uint8_t engBeatsPerBar = 0;
    uint32_t engNextTempoTime = 0; // clocks
    MetronomeState engMetronome;
    HMIDIIN* engInHandles = nullptr; // engInCount entries
    HMIDIOUT* engOutPorts = nullptr; // by output port, null = port not open; engOutPortCount entries
    uint16_t engDeviceFlags = 0;
    uint16_t engLockCount = 0;
    uint16_t engMidiInSuspend = 0;
    UINT engTimerId = 0;
    uint16_t engInCount = 0;
    uint16_t engOutPortCount = 0;
    uint32_t engLastOutTime = 0; // GetTickCount at the last MIDI output
    uint32_t engLastInTime = 0; // GetTickCount at the last MIDI input
    DriverSegmentRecord* engMapperLock = nullptr;
    DriverSegmentRecord* engTimerFix = nullptr;
    ClockState engClock;
    uint16_t engPoolSize = 10; // not used
};
