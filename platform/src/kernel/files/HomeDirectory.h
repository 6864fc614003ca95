#pragma once
// The user's home folder: $HOME when it is an absolute path, else the one the user database gives.

#include <filesystem>
#include <optional>

namespace platform {

[[nodiscard]] std::optional<std::filesystem::path> HomeDirectory();

} // namespace platform
