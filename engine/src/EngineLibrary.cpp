// The library's entry points, its client registration, engine lock and heap, and the export table that
// makes its functions and shared block reachable by ordinal.

#include "EngineApi.h"

#include "EngineState.h"
#include "platform/Multimedia.h"

#include <type_traits>

// The callback entries are handed straight to the multimedia calls.
static_assert(std::is_same_v<decltype(&EngMidiInCallback), LPDRVCALLBACK>);
static_assert(std::is_same_v<decltype(&EngTimerCallback), LPTIMECALLBACK>);

QOR_PUBLIC int LibMain(HINSTANCE, WORD, WORD, LPSTR)
{
    engine::StartLibrary();
    return 1;
}

QOR_PUBLIC int WEP(int)
{
    engine::EndLibrary();
    return 1;
}

QOR_PUBLIC void EngTestReset()
{
    engine::EndLibrary();
    engine::StartLibrary();
}

extern "C" void EngMidiInCallback(HDRVR input, UINT message, ULONG_PTR instance, ULONG_PTR param1, ULONG_PTR param2)
{
    EngMidiInProc(input, message, instance, param1, param2);
}

extern "C" void EngTimerCallback(UINT timerId, UINT message, ULONG_PTR user, ULONG_PTR reserved1, ULONG_PTR reserved2)
{
    EngTimerProc(timerId, message, user, reserved1, reserved2);
}

extern "C" uint16_t EngRegisterClient(EngineClient* client)
{
    if (!client || engine::Client())
        return 0;
    engine::SetClient(client);
    return 1;
}

extern "C" void EngLock(uint16_t raise)
{
    uint16_t& count = engine::g_shared.engLockCount;
    if (raise)
        ++count;
    else if (count > 0) // an unmatched lower must not leave the tick locked out for good
        --count;
}

extern "C" void* EngAlloc(uint16_t size)
{
    return engine::Heap().Allocate(size);
}

extern "C" void* EngAllocLong(uint32_t size)
{
    return engine::Heap().Allocate(size);
}

extern "C" void EngFree(void* block)
{
    engine::Heap().Free(block);
}

extern "C" void EngNop()
{
}

#define ENGINE_EXPORT_FUNCTION(ordinal, name, result, parameters, arguments)                                           \
    { ordinal, nullptr, reinterpret_cast<const void*>(&name) },
#define ENGINE_EXPORT_DATA(ordinal, field) { ordinal, nullptr, &engine::g_shared.field },

QOR_EXPORTS(
    ENGINE_EXPORTS(ENGINE_EXPORT_FUNCTION, ENGINE_EXPORT_DATA) { 3, "WEP", reinterpret_cast<const void*>(&WEP) });
