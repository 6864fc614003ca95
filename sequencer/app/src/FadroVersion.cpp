#include "sequencer/app/FadroVersion.h"

#include "platform/Tasks.h"
#include "rack/FileVersion.h"

LibraryVersion ModuleVersion(HINSTANCE module)
{
    LibraryVersion version;
    char fileName[144] = {};
    if (!GetModuleFileName(module, fileName, sizeof fileName))
        return version;
    const DWORD mostSignificant = FileVersionOf(fileName);
    version.major = HIWORD(mostSignificant);
    version.minor = LOWORD(mostSignificant);
    return version;
}

bool FadroVersionAcceptable(LibraryVersion version)
{
    return version.major > kFadroNeededMajor
        || (version.major == kFadroNeededMajor && version.minor >= kFadroNeededMinor);
}
