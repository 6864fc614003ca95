#pragma once
// Writes a module's compiled resources as the C++ source the build links into the module: the
// bytes as qor_module_resources and their count as qor_module_resources_size, both exported with
// C names so that the module registry finds them with dlsym.

#include <cstdint>
#include <span>
#include <string>

namespace rescomp {

[[nodiscard]] std::string EmitResourceTable(std::span<const uint8_t> bytes);

} // namespace rescomp
