#pragma once
// Raw blocks and arrays in the engine library's heap, for the song's tables that the engine reads at
// interrupt time. Null when memory is short; a block goes back with EngineFree, never to the
// program's own heap.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

// A zero-filled block; sizes above 64 KB go through the long allocator.
[[nodiscard]] void* EngineAllocZeroed(uint32_t bytes);
// Null does nothing.
void EngineFree(void* block);

// A zero-filled array of `count` plain values (the caller sets any other start values); null when memory is short or
// the bytes do not fit 32 bits.
template <class T> [[nodiscard]] T* EngineNewArray(size_t count)
{
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);
    if (count == 0 || count > UINT32_MAX / sizeof(T))
        return nullptr;
    return static_cast<T*>(EngineAllocZeroed(static_cast<uint32_t>(count * sizeof(T))));
}
