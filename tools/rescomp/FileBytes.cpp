/*
 * Loads a file in a single read after checking its kind and size, so a missing, oversized or
 * unreadable file gives nullopt.
 */
#include "FileBytes.h"

#include <fstream>
#include <iterator>
#include <system_error>

namespace rescomp {

std::optional<std::vector<uint8_t>> ReadFileBytes(const std::filesystem::path& path)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return std::nullopt;
    const uintmax_t size = std::filesystem::file_size(path, error);
    if (error || size > kMaxInputFileBytes)
        return std::nullopt;
    std::ifstream stream(path, std::ios::binary);
    if (!stream)
        return std::nullopt;
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    // An empty file skips the read and gives an empty vector, while a file that shrank after the
    // size check fails here.
    if (size > 0 && !stream.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size)))
        return std::nullopt;
    return bytes;
}

} // namespace rescomp
