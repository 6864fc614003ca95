#pragma once
// Base of every object the sequencer places in the engine library's heap, where the engine reaches it
// at interrupt time: the song's parts, tracks, lists, players and play states. `new` of such a class
// gives null when the heap is short, without running the constructor; there is no new-handler and no
// retry. Only these classes use the engine's heap; everything else keeps the program's own. The
// program defines the operators, over the engine's allocation exports.

#include <cstddef>

class EngineHeapObject {
public:
    [[nodiscard]] static void* operator new(std::size_t size) noexcept;
    static void operator delete(void* block) noexcept;
    // Placement forms for objects built in storage that is already there.
    [[nodiscard]] static void* operator new(std::size_t, void* storage) noexcept { return storage; }
    static void operator delete(void*, void*) noexcept { }
};
