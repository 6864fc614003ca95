#pragma once
// The engine library's own heap: the sequencer's song and its parts, the event blocks and lists live
// here. Allocation gives null when memory is short; every block still held when the library ends is
// released with the heap.
//
// Blocks of one size, the recycled size, are kept when freed and handed out again first: event slot
// arrays come and go by the ten thousand when songs are loaded one after another, and the general
// allocator is slow to find room for them among the ones just given back.

#include <cstddef>

namespace engine {

class EngineHeap {
public:
    explicit EngineHeap(size_t recycledSize)
        : m_recycledSize(recycledSize)
    {
    }
    ~EngineHeap();
    EngineHeap(const EngineHeap&) = delete;
    EngineHeap& operator=(const EngineHeap&) = delete;

    // Null when the allocation fails (or an allocation fault is injected). Not for interrupt time.
    [[nodiscard]] void* Allocate(size_t bytes);
    // A null block is ignored.
    void Free(void* block);
    // Frees every block the heap still holds, kept ones included.
    void ReleaseAll();

private:
    struct alignas(std::max_align_t) Header {
        Header* prev;
        Header* next;
        size_t bytes;
    };

    static void FreeChain(Header*& chain);

    const size_t m_recycledSize;
    Header* m_newest = nullptr;
    Header* m_kept = nullptr; // freed blocks of the recycled size, linked through next
};

} // namespace engine
