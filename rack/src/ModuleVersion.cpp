#include "rack/ModuleVersion.h"

#include "platform/Tasks.h"
#include "platform/Version.h"

#include <vector>

LibraryVersion ModuleVersion(HINSTANCE module)
{
    LibraryVersion version;
    char fileName[144] = {};
    if (!GetModuleFileName(module, fileName, sizeof fileName))
        return version;
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSize(fileName, &handle);
    if (size == 0)
        return version;
    std::vector<uint8_t> block(size);
    void* fixed = nullptr;
    UINT length = 0;
    if (!GetFileVersionInfo(fileName, handle, size, block.data()) || !VerQueryValue(block.data(), "\\", &fixed, &length)
        || length < sizeof(VS_FIXEDFILEINFO))
        return version;
    const DWORD mostSignificant = static_cast<const VS_FIXEDFILEINFO*>(fixed)->dwFileVersionMS;
    version.major = HIWORD(mostSignificant);
    version.minor = LOWORD(mostSignificant);
    return version;
}
