/*
 * Reads the upper half of a file's version number, major in the high word; each failed step
 * returns kUnreadableFileVersion.
 */
#include "rack/FileVersion.h"

#include "platform/Version.h"

#include <vector>

DWORD FileVersionOf(LPCSTR fileName)
{
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSize(fileName, &handle);
    if (size == 0)
        return kUnreadableFileVersion;
    std::vector<uint8_t> block(size);
    void* fixed = nullptr;
    UINT length = 0;
    // The backslash asks for the fixed block, which lies inside `block`.
    if (!GetFileVersionInfo(fileName, handle, size, block.data()) || !VerQueryValue(block.data(), "\\", &fixed, &length)
        || length < sizeof(VS_FIXEDFILEINFO))
        return kUnreadableFileVersion;
    return static_cast<const VS_FIXEDFILEINFO*>(fixed)->dwFileVersionMS;
}
