#pragma once
// Start and end of the spare-block pool, with the library. The pool only ever holds blocks that have
// their slot arrays, so whatever EngPoolTake gives can be used at once.

namespace engine {

// The array of spare block pointers, empty, at level 0.
void InitBlockPool();
// Frees the array; the blocks still in it go with the heap.
void FreeBlockPool();

} // namespace engine
