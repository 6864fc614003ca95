/*
 * Splits the version of a module's file into major and minor; without a file name the default
 * version is returned.
 */
#include "rack/ModuleVersion.h"

#include "rack/FileVersion.h"

#include "platform/Tasks.h"

LibraryVersion ModuleVersion(HINSTANCE module)
{
    LibraryVersion version;
    char fileName[144] = {};
    if (!GetModuleFileName(module, fileName, sizeof fileName))
        return version;
    const DWORD mostSignificant = FileVersionOf(fileName);
    // 0x0003000A gives 3 and 10.
    version.major = HIWORD(mostSignificant);
    version.minor = LOWORD(mostSignificant);
    return version;
}
