/*
 * Keeps the library's ordinals, signatures and shared fields in one macro list, so that code built
 * from it cannot disagree with itself. A user passes two macros, and the list applies the first to
 * the functions and the second to the data items. EngineImports.h expands it three times: into a
 * struct of function pointers, into inline wrappers that call through them, and into the binding
 * by ordinal. Binding subtracts each data field's offset from its exported address and requires
 * the same block start every time. An ordinal or field that does not match the loaded library
 * therefore makes the whole binding fail.
 */
#pragma once
// The engine library's export table, the one list of its functions with their ordinals and signatures
// and of its shared block's fields with their ordinals. ENGINE_EXPORTS(FUNCTION, DATA) expands
//   FUNCTION(ordinal, name, result, (parameters), (arguments)) for each function and
//   DATA(ordinal, field of EngineShared) for each data item.
// Ordinal 3 is the exit procedure WEP, exported apart because it is also reachable by name.
// Ordinals 1 and 2 are the callback entries handed to midiInOpen and timeSetEvent.

#include "engine/EngineTypes.h"

// For the half of the list an expansion does not need.
#define ENGINE_EXPORT_SKIP(...)

// The standard callback arguments, which each callback entry passes on unchanged to its handler.
#define ENGINE_MIDI_IN_PARAMETERS (HDRVR input, UINT message, ULONG_PTR instance, ULONG_PTR param1, ULONG_PTR param2)
// The names here must be those of the parameter list above, in the same order, because a wrapper
// pastes one list after its own name and the other after the call. Ordinal 33 becomes a function
// EngMidiInProc(HDRVR input, ...) whose body calls g_engineImports.EngMidiInProc(input, message,
// ...). A misspelt name fails to compile, but param1 and param2 exchanged would compile, since
// both are ULONG_PTR, and would reach the handler the wrong way round.
#define ENGINE_MIDI_IN_ARGUMENTS (input, message, instance, param1, param2)
// Ordinals 2 and 34 share this signature, so the callback entry and its handler cannot drift
// apart. It has to stay the shape that timeSetEvent calls: two UINTs, then three pointer-sized
// values. The outer parentheses belong to the macro: they make the text a complete parameter list
// after a function name or a pointer type, and they keep its commas from splitting it into several
// macro arguments.
#define ENGINE_TIMER_PARAMETERS (UINT timerId, UINT message, ULONG_PTR user, ULONG_PTR reserved1, ULONG_PTR reserved2)
// The last three values have one type, so the compiler would not notice a changed order here. The
// wrappers put return before the call for every entry, which C++ also allows when the result is
// void, as it is for both timer functions; the list needs no separate form for functions without a
// result.
#define ENGINE_TIMER_ARGUMENTS (timerId, message, user, reserved1, reserved2)

// clang-format off
#define ENGINE_EXPORTS(FUNCTION, DATA) \
    FUNCTION(1, EngMidiInCallback, void, ENGINE_MIDI_IN_PARAMETERS, ENGINE_MIDI_IN_ARGUMENTS) \
    FUNCTION(2, EngTimerCallback, void, ENGINE_TIMER_PARAMETERS, ENGINE_TIMER_ARGUMENTS) \
    FUNCTION(4, EngCursorSeek, int16_t, (EventCursor* cursor, uint32_t time), (cursor, time)) \
    FUNCTION(5, EngCursorBack, int16_t, (EventCursor* cursor), (cursor)) \
    FUNCTION(6, EngCursorNewBlock, int16_t, (EventCursor* cursor, uint32_t time), (cursor, time)) \
    FUNCTION(7, EngEventKind, uint8_t, (const EventCursor* cursor), (cursor)) \
    FUNCTION(8, EngInsertAt, int16_t, (EventCursor* cursor, const Event* event, uint32_t time), \
        (cursor, event, time)) \
    FUNCTION(9, EngInsertEvent, int16_t, (EventCursor* cursor, const TimedEvent* event), (cursor, event)) \
    FUNCTION(10, EngInsertInOrder, int16_t, (EventCursor* cursor, const TimedEvent* event), (cursor, event)) \
    FUNCTION(11, EngCursorPrev, int16_t, (EventCursor* cursor), (cursor)) \
    FUNCTION(12, EngCursorRelock, int16_t, (EventCursor* cursor, uint16_t mode, uint16_t notify), \
        (cursor, mode, notify)) \
    FUNCTION(13, EngCursorAttach, int16_t, (EventCursor* cursor, EventList* list, uint16_t mode), \
        (cursor, list, mode)) \
    FUNCTION(14, EngLinkBlock, void, (EventList* list, EventBlock* block, EventBlock* ref, uint16_t before), \
        (list, block, ref, before)) \
    FUNCTION(15, EngListLock, int16_t, (EventList* list, uint16_t mode), (list, mode)) \
    FUNCTION(16, EngListUnlock, int16_t, (EventList* list), (list)) \
    FUNCTION(17, EngListWriteHeader, UINT, (const EventList* list, HFILE file), (list, file)) \
    FUNCTION(18, EngListReadHeader, int16_t, (EventList* list, HFILE file), (list, file)) \
    FUNCTION(19, EngListDestroy, void, (EventList* list, uint16_t flags), (list, flags)) \
    FUNCTION(20, EngListCreate, EventList*, (EventList* storage), (storage)) \
    FUNCTION(21, EngBlockSplit, int16_t, (EventBlock* block, uint16_t splitSlot), (block, splitSlot)) \
    FUNCTION(22, EngBlockDestroy, void, (EventBlock* block, uint16_t flags), (block, flags)) \
    FUNCTION(23, EngBlockCreate, EventBlock*, (EventBlock* storage), (storage)) \
    FUNCTION(24, EngNop, void, (), ()) \
    FUNCTION(25, EngPoolRefill, void, (), ()) \
    FUNCTION(26, EngPoolTake, EventBlock*, (), ()) \
    FUNCTION(27, EngNextNoteOff, uint8_t, (TrackPlayer* player), (player)) \
    FUNCTION(28, EngTrackStart, void, (uint16_t track), (track)) \
    FUNCTION(29, EngTrackStop, void, (uint16_t track), (track)) \
    FUNCTION(30, EngPairNoteOff, int16_t, (RecordBuffer* buffer, const uint8_t* message), (buffer, message)) \
    FUNCTION(31, EngPendingInsert, void, (TrackPlayState* state, PendingNoteOff* slot, int16_t* slotIndex), \
        (state, slot, slotIndex)) \
    FUNCTION(32, EngPendingPop, uint8_t, (TrackPlayState* state, uint32_t* due, uint8_t* message), \
        (state, due, message)) \
    FUNCTION(33, EngMidiInProc, void, ENGINE_MIDI_IN_PARAMETERS, ENGINE_MIDI_IN_ARGUMENTS) \
    FUNCTION(34, EngTimerProc, void, ENGINE_TIMER_PARAMETERS, ENGINE_TIMER_ARGUMENTS) \
    FUNCTION(35, EngMidiInIndex, uint16_t, (HMIDIIN input), (input)) \
    FUNCTION(36, EngLock, void, (uint16_t raise), (raise)) \
    FUNCTION(37, EngRegisterClient, uint16_t, (EngineClient* client), (client)) \
    FUNCTION(38, EngFree, void, (void* block), (block)) \
    FUNCTION(39, EngAllocLong, void*, (uint32_t size), (size)) \
    FUNCTION(40, EngAlloc, void*, (uint16_t size), (size)) \
    DATA(41, engMaxBlockSpan) \
    DATA(42, engBlockGrowth) \
    DATA(43, engBlockBytes) \
    DATA(44, engPoolLevel) \
    DATA(45, engBlockPool) \
    DATA(46, engInCallback) \
    DATA(47, engNextTempoTime) \
    DATA(48, engBeatsPerBar) \
    DATA(49, engClocksPerBeat) \
    DATA(50, engNextMeterTime) \
    DATA(51, engSong) \
    DATA(52, engPlayers) \
    DATA(53, engMeterCursor) \
    DATA(54, engTempoCursor) \
    DATA(55, engPoolSize) \
    DATA(56, engClock) \
    DATA(57, engPlayerCount) \
    DATA(58, engMetronome) \
    DATA(59, engRecordRequested) \
    DATA(60, engRecordTrack) \
    DATA(61, engRecordBuffer) \
    DATA(62, engRecordStart) \
    DATA(63, engRecordSong) \
    DATA(64, engTimerId) \
    DATA(65, engMidiInSuspend) \
    DATA(66, engLockCount) \
    DATA(67, engDeviceFlags) \
    DATA(68, engOutPorts) \
    DATA(69, engInHandles) \
    DATA(70, engLastInTime) \
    DATA(71, engLastOutTime) \
    DATA(72, engOutPortCount) \
    DATA(73, engInCount) \
    DATA(74, engTimerFix) \
    DATA(75, engMapperLock)
// clang-format on
