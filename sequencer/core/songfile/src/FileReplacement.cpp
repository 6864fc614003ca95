#include "sequencer/songfile/FileReplacement.h"

#include "platform/Drives.h"
#include "platform/WholeFile.h"

#include <string_view>

bool ReplaceFileBytes(LPCSTR dosPath, const std::vector<uint8_t>& bytes)
{
    const std::optional<std::filesystem::path> host = platform::DosPathToHost(dosPath);
    if (!host)
        return false;
    return platform::ReplaceWholeFile(
        *host, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}
