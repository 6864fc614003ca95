#pragma once
// The program's own heap, apart from the engine's: window and dialog objects, track names, recent
// file names, document paths and the out-of-memory text live here. A block must go back to the heap
// it came from; handing TaskFree a block of another heap is caught in debug builds.
//
// Task code only: never called at interrupt time.

#include "platform/Types.h"

// A block of at least `size` bytes (0 counts as 1), or null when memory is short.
[[nodiscard]] void* TaskAlloc(UINT size);
// Null does nothing.
void TaskFree(void* block);

// A task-heap copy of the text, or null when memory is short.
[[nodiscard]] char* TaskStrDup(LPCSTR text);
