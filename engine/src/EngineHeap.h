#pragma once
// The engine library's own heap: the sequencer's song and its parts, the event blocks and lists live
// here. Allocation gives null when memory is short; every block still held when the library ends is
// released with the heap.

#include <cstddef>

namespace engine {

class EngineHeap {
public:
    EngineHeap() = default;
    ~EngineHeap();
    EngineHeap(const EngineHeap&) = delete;
    EngineHeap& operator=(const EngineHeap&) = delete;

    // Null when the allocation fails (or an allocation fault is injected). Not for interrupt time.
    [[nodiscard]] void* Allocate(size_t bytes);
    // A null block is ignored.
    void Free(void* block);
    // Frees every block the heap still holds.
    void ReleaseAll();
    [[nodiscard]] size_t BlocksHeld() const { return m_blocksHeld; }

private:
    struct alignas(std::max_align_t) Header {
        Header* prev;
        Header* next;
    };

    Header* m_newest = nullptr;
    size_t m_blocksHeld = 0;
};

} // namespace engine
