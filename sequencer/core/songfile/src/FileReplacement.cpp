/*
 * Hands the bytes to the platform's file replacement as a character view, without copying them.
 */
#include "sequencer/songfile/FileReplacement.h"

#include "platform/WholeFile.h"

#include <string_view>

bool ReplaceFileBytes(LPCSTR dosPath, const std::vector<uint8_t>& bytes)
{
    return platform::ReplaceDosFile(
        dosPath, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}
