#include "sequencer/songfile/FileReplacement.h"

#include "platform/Drives.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// A name beside the target that nothing uses yet; the dot keeps it out of a listing.
bool MakeTemporaryPath(const fs::path& target, fs::path& temporary)
{
    for (unsigned attempt = 0; attempt < 1000; ++attempt) {
        temporary = target.parent_path() / ("." + target.filename().string() + "." + std::to_string(attempt) + ".tmp");
        std::error_code error;
        const fs::file_status status = fs::symlink_status(temporary, error);
        if (!fs::status_known(status))
            return false;
        if (!fs::exists(status))
            return true;
    }
    return false;
}

bool WriteNewFile(const fs::path& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    const bool written = out.good();
    out.close();
    return written && !out.fail();
}

} // namespace

bool ReplaceFileBytes(LPCSTR dosPath, const std::vector<uint8_t>& bytes)
{
    const std::optional<fs::path> host = platform::DosPathToHost(dosPath);
    if (!host)
        return false;
    std::error_code error;
    fs::path target = *host;
    if (fs::is_symlink(target, error)) {
        fs::path resolved = fs::canonical(target, error);
        if (error)
            return false;
        target = resolved;
    }
    const fs::file_status old = fs::status(target, error);
    if (!fs::status_known(old) || (fs::exists(old) && !fs::is_regular_file(old)))
        return false;

    fs::path temporary;
    if (!MakeTemporaryPath(target, temporary))
        return false;
    bool replaced = WriteNewFile(temporary, bytes);
    if (replaced && fs::exists(old))
        fs::permissions(temporary, old.permissions(), fs::perm_options::replace, error);
    if (replaced) {
        fs::rename(temporary, target, error);
        replaced = !error;
    }
    if (!replaced)
        fs::remove(temporary, error);
    return replaced;
}
