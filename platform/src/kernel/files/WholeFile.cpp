/*
 * Reads a host file into memory up to a limit, and replaces one by way of a temporary file in the
 * same folder. A replacement first follows links to the real target and checks that it may be
 * written, then fills, syncs and closes the temporary file before renaming it over the target.
 * That order keeps a half-written file from appearing under the target's name. Descriptors are
 * held in UniqueFd, so early returns close them.
 */
#include "platform/WholeFile.h"

#include "kernel/files/LinkFollowing.h"
#include "kernel/files/RegularFile.h"
#include "kernel/files/UniqueFd.h"
#include "platform/Drives.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <optional>
#include <unistd.h>

namespace fs = std::filesystem;

namespace platform {

namespace {

    constexpr mode_t kNewFileMode = 0644;

    bool WriteAll(int fd, std::string_view bytes)
    {
        // One write may take just part of the bytes, so the loop drops what was taken and goes on
        // with the rest.
        while (!bytes.empty()) {
            ssize_t written = ::write(fd, bytes.data(), bytes.size());
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                return false;
            bytes.remove_prefix(static_cast<size_t>(written));
        }
        return true;
    }

    // The superuser passes the access check even on a read-only file, so the mode bits are tested
    // as well.
    bool MayWrite(const fs::path& path, const struct stat& info)
    {
        return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0
            && ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
    }

    // The owner only the superuser may give; the group also its owner, when he belongs to it.
    void KeepOwner(int fd, const struct stat& old)
    {
        if (::fchown(fd, old.st_uid, old.st_gid) != 0)
            static_cast<void>(::fchown(fd, static_cast<uid_t>(-1), old.st_gid));
    }

    // The rename lasts only once the folder that holds the name is on the disk too.
    bool SyncFolder(const fs::path& folder)
    {
        UniqueFd fd(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        return fd.IsOpen() && ::fsync(fd.Get()) == 0;
    }

} // namespace

WholeFile ReadWholeFile(const fs::path& path, size_t maxBytes)
{
    WholeFile result;
    UniqueFd fd = OpenRegularFile(path, O_RDONLY);
    if (!fd.IsOpen()) {
        // errno still holds the reason left by OpenRegularFile; nothing may come between that call
        // and this test.
        result.status = (errno == ENOENT || errno == ENOTDIR) ? WholeFile::Status::Missing : WholeFile::Status::Failed;
        return result;
    }
    result.status = WholeFile::Status::Failed;
    struct stat info { };
    if (::fstat(fd.Get(), &info) != 0 || static_cast<uintmax_t>(info.st_size) > maxBytes)
        return result;
    // Read to the end rather than trusting the size, which may change under us; stop past the limit.
    std::string bytes(static_cast<size_t>(info.st_size) + 1, '\0');
    // The spare byte lets the end be seen without growing: a 10-byte file gets a buffer of 11, the
    // first read takes 10 and the next returns 0.
    size_t used = 0;
    for (;;) {
        if (used == bytes.size()) {
            // The buffer can reach maxBytes + 1, so filling it proves that the file is over the
            // limit.
            if (bytes.size() > maxBytes)
                return result;
            bytes.resize(std::min(bytes.size() * 2, maxBytes + 1));
        }
        ssize_t got = ::read(fd.Get(), bytes.data() + used, bytes.size() - used);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return result;
        if (got == 0)
            break;
        used += static_cast<size_t>(got);
    }
    bytes.resize(used);
    result.status = WholeFile::Status::Read;
    result.bytes = std::move(bytes);
    return result;
}

bool ReplaceWholeFile(const fs::path& path, std::string_view bytes)
{
    // Renaming over the link itself would replace the link and leave the file it names untouched.
    const std::optional<fs::path> linked = LinkTarget(path);
    if (!linked)
        return false;
    const fs::path& target = *linked;

    struct stat old { };
    const bool exists = ::stat(target.c_str(), &old) == 0;
    // A missing target is fine and gets created; another stat error leaves its state unknown, so
    // nothing is touched.
    if (!exists && errno != ENOENT)
        return false;
    if (exists && (!S_ISREG(old.st_mode) || !MayWrite(target, old)))
        return false;

    // mkostemp creates the name exclusively, so nothing planted beside the target is followed.
    std::string temporary = target.string() + ".XXXXXX";
    UniqueFd fd(::mkostemp(temporary.data(), O_CLOEXEC));
    if (!fd.IsOpen())
        return false;
    if (exists)
        KeepOwner(fd.Get(), old);
    // The mode is set after the owner, because a change of owner can clear the set-user-ID and
    // set-group-ID bits.
    const mode_t mode = exists ? (old.st_mode & 07777) : kNewFileMode;
    bool written = ::fchmod(fd.Get(), mode) == 0 && WriteAll(fd.Get(), bytes) && ::fsync(fd.Get()) == 0;
    // Close comes first in the test so that it runs even after a failed write, and its own failure
    // stops the rename. Once the rename is done, the result is that of the folder sync.
    if (fd.Close() && written && ::rename(temporary.c_str(), target.c_str()) == 0)
        return SyncFolder(target.parent_path());
    ::unlink(temporary.c_str());
    return false;
}

bool ReplaceDosFile(const char* dosPath, std::string_view bytes)
{
    const std::optional<fs::path> host = DosPathToHost(dosPath);
    return host && ReplaceWholeFile(*host, bytes);
}

} // namespace platform
