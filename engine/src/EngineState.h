#pragma once
// The engine library's process-wide state: its shared block, the registered client and its heap.

#include "EngineHeap.h"
#include "engine/EngineShared.h"

struct EngineClient;

namespace engine {

// The one shared block, exported field by field.
extern EngineShared g_shared;

[[nodiscard]] EngineHeap& Heap();
// The first registered client, or null.
[[nodiscard]] EngineClient* Client();
void SetClient(EngineClient* client);

// Inside the timer or input handler, or in any other callback at interrupt time: the engine then
// neither allocates nor frees.
[[nodiscard]] bool AtInterruptTime();

// The state a freshly loaded library starts with: initial shared values, no client, an empty heap
// with the spare-block pool's array.
void StartLibrary();
// Releases everything the library holds.
void EndLibrary();

} // namespace engine
