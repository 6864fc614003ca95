#pragma once
// Where the resource reader finds a module's compiled resources; supplied by the module registry.

#include "platform/Types.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform {

// The module an instance belongs to, or the module itself; a handle of no module stands for itself.
[[nodiscard]] HMODULE ModuleOfInstance(HINSTANCE instance);

// The compiled resource table of a loaded module or instance; empty when it has none.
[[nodiscard]] std::span<const uint8_t> ModuleResourcesOf(HINSTANCE instance);

// The resource table of a module file found by name as the programs give it ("MIDIMAP.DRV",
// "FADRO"), loaded or not; nullopt when no such module exists.
[[nodiscard]] std::optional<std::vector<uint8_t>> ModuleResourcesOfFile(LPCSTR fileName);

} // namespace platform
