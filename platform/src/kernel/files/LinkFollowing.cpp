#include "kernel/files/LinkFollowing.h"

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace platform {

namespace {

    // As many links as the kernel follows in one name before it gives up with ELOOP.
    constexpr int kMaxLinks = 40;

} // namespace

bool MayFollowLink(uid_t linkOwner, uid_t folderOwner, mode_t folderMode, uid_t user)
{
    const bool shared = (folderMode & (S_ISVTX | S_IWOTH)) == (S_ISVTX | S_IWOTH);
    return !shared || linkOwner == user || linkOwner == folderOwner;
}

std::optional<fs::path> LinkTarget(const fs::path& path)
{
    fs::path target = path;
    for (int links = 0;; ++links) {
        struct stat link { };
        if (::lstat(target.c_str(), &link) != 0 || !S_ISLNK(link.st_mode))
            return target;
        const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
        struct stat holder { };
        if (links == kMaxLinks || ::stat(folder.c_str(), &holder) != 0
            || !MayFollowLink(link.st_uid, holder.st_uid, holder.st_mode, ::geteuid()))
            return std::nullopt;
        std::error_code error;
        const fs::path next = fs::read_symlink(target, error);
        if (error)
            return std::nullopt;
        target = folder / next; // an absolute `next` replaces the folder
    }
}

} // namespace platform
