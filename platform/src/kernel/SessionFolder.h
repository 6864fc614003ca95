#pragma once
// The user's private run-time folder, where the desktop keeps its lock and its socket: only this
// user may enter it.

#include <optional>
#include <string>

namespace platform {

// $QOR_SESSION_DIR, else $XDG_RUNTIME_DIR/qorsuite when that folder is the user's own and no one
// else may write it, else ~/.cache/qorsuite; made when missing.
// Empty when it cannot be made or is someone else's or open to others.
[[nodiscard]] std::optional<std::string> SessionFolder();

} // namespace platform
