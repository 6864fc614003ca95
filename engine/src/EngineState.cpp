#include "EngineState.h"

#include "BlockPool.h"
#include "engine/EventBlock.h"
#include "kernel/Desktop.h"

namespace engine {

EngineShared g_shared;

namespace {

    // Event slot arrays are recycled.
    EngineHeap g_heap { kBlockSlots * sizeof(Event) };
    EngineClient* g_client = nullptr;

} // namespace

EngineHeap& Heap()
{
    return g_heap;
}

EngineClient* Client()
{
    return g_client;
}

void SetClient(EngineClient* client)
{
    g_client = client;
}

bool AtInterruptTime()
{
    return g_shared.engInCallback != 0 || platform::InInterrupt();
}

void StartLibrary()
{
    g_shared = EngineShared {};
    g_client = nullptr;
    g_heap.ReleaseAll(); // whatever an earlier desktop left in the heap ended with it
    InitBlockPool();
}

void EndLibrary()
{
    FreeBlockPool();
    g_heap.ReleaseAll();
    g_client = nullptr;
}

} // namespace engine
