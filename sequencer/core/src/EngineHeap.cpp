/*
 * Allocates zeroed blocks from the engine's heap and frees them, choosing the allocator by size:
 * 65535 bytes still fit EngAlloc's 16-bit count, 65536 go to EngAllocLong.
 */
#include "sequencer/core/EngineHeap.h"

#include "engine/EngineImports.h"

namespace {

void* EngineAlloc(uint32_t bytes)
{
    if (bytes <= 0xFFFF)
        return EngAlloc(static_cast<uint16_t>(bytes));
    return EngAllocLong(bytes);
}

} // namespace

void* EngineAllocZeroed(uint32_t bytes)
{
    void* block = EngineAlloc(bytes);
    if (block)
        std::memset(block, 0, bytes);
    return block;
}

void EngineFree(void* block)
{
    if (block)
        EngFree(block);
}
