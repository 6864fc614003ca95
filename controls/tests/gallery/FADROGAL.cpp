// A resource-only module for the control tests: the gallery dialog in FADROGAL.rc.

#include "platform/Tasks.h"

QOR_PUBLIC int LibMain(HINSTANCE, WORD, WORD, LPSTR)
{
    return 1;
}
