#pragma once
// Compiles a resource script into the bytes of a 16-bit .RES image.

#include "Diagnostic.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace rescomp {

struct CompileResult {
    std::vector<uint8_t> res;
    std::optional<Diagnostic> error; // set when the script could not be compiled
};

// The script is read from its file.
[[nodiscard]] CompileResult CompileScriptFile(
    const std::filesystem::path& script, const std::vector<std::filesystem::path>& includeDirs);
// The script's text is given; its path names it in errors and locates what it includes.
[[nodiscard]] CompileResult CompileScriptText(
    std::string_view text, const std::filesystem::path& script, const std::vector<std::filesystem::path>& includeDirs);

} // namespace rescomp
