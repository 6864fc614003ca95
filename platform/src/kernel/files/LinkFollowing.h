#pragma once
// Which file a save through a symbolic link replaces. A link in a folder that anyone may write to but
// only owners may delete from (/tmp, say) may have been planted by another user, so it is followed
// only as the kernel's own rule for such folders would follow it, whatever that rule is set to here.

#include <filesystem>
#include <optional>
#include <sys/types.h>

namespace platform {

// True for a link that is `user`'s or the folder owner's, and for any link in a folder that is not
// both sticky and writable by all.
[[nodiscard]] bool MayFollowLink(uid_t linkOwner, uid_t folderOwner, mode_t folderMode, uid_t user);

// `path` itself, or the name its chain of links leads to; each link followed only where
// MayFollowLink allows it for this process's effective user. Empty when one may not be followed,
// cannot be read, or the chain is too long.
[[nodiscard]] std::optional<std::filesystem::path> LinkTarget(const std::filesystem::path& path);

} // namespace platform
