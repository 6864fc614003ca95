/*
 * Accepts a library version no older than the needed one.
 */
#include "sequencer/app/FadroVersion.h"

bool FadroVersionAcceptable(LibraryVersion version)
{
    return VersionAtLeast(version, kFadroNeededMajor, kFadroNeededMinor);
}
