// The spare-block pool: blocks made in advance at window time, so that interrupt-time code can extend
// a list without allocating. The level counts the spare blocks; it goes below 0 by one for every block
// asked of an empty pool, and a refill climbs back to exactly kPoolBlocks.

#include "BlockPool.h"

#include "ClientLink.h"
#include "EngineApi.h"
#include "EngineState.h"

#include <cassert>

using namespace engine;

namespace {

constexpr uint16_t kPoolBlocks = 10;

} // namespace

namespace engine {

void InitBlockPool()
{
    EngineShared& shared = g_shared;
    shared.engBlockPool = static_cast<EventBlock**>(EngAlloc(kPoolBlocks * sizeof(EventBlock*)));
    shared.poolCapacity = shared.engBlockPool ? kPoolBlocks : 0;
    shared.poolCount = 0;
    shared.engPoolLevel = 0;
}

void FreeBlockPool()
{
    EngFree(g_shared.engBlockPool);
    g_shared.engBlockPool = nullptr;
    g_shared.poolCapacity = 0;
    g_shared.poolCount = 0;
}

} // namespace engine

extern "C" EventBlock* EngPoolTake()
{
    EngineShared& shared = g_shared;
    const bool atInterrupt = AtInterruptTime();
    if (!atInterrupt)
        EngPoolRefill();
    const int16_t before = shared.engPoolLevel;
    shared.engPoolLevel = static_cast<int16_t>(before - 1);
    if (before <= 0) {
        if (atInterrupt)
            StopTransportForDryPool();
        return nullptr;
    }
    assert(shared.poolCount > 0); // count and level agree while the level is 0 or more
    return shared.engBlockPool[--shared.poolCount];
}

extern "C" void EngPoolRefill()
{
    EngineShared& shared = g_shared;
    // Refilling allocates, which interrupt time must never do; without an array there is nowhere
    // to keep blocks.
    if (AtInterruptTime() || !shared.engBlockPool)
        return;
    while (shared.engPoolLevel < static_cast<int16_t>(shared.poolCapacity)) {
        EventBlock* block = EngBlockCreate(nullptr);
        if (!block || block->capacity == 0) {
            EngBlockDestroy(block, 1);
            if (shared.engPoolLevel < 0)
                ReportRefillFailure();
            return;
        }
        ++shared.engPoolLevel;
        if (shared.poolCount < shared.poolCapacity)
            shared.engBlockPool[shared.poolCount++] = block;
        else
            EngBlockDestroy(block, 1); // the level is still climbing back from below 0
    }
}
