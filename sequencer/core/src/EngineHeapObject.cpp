/*
 * Puts objects on the engine's heap, zeroed before their constructors run; a failed allocation
 * makes new return null.
 */
#include "engine/EngineHeapObject.h"

#include "sequencer/core/EngineHeap.h"

#include <cstdint>

void* EngineHeapObject::operator new(std::size_t size) noexcept
{
    return size > UINT32_MAX ? nullptr : EngineAllocZeroed(static_cast<uint32_t>(size));
}

void EngineHeapObject::operator delete(void* block) noexcept
{
    EngineFree(block);
}
