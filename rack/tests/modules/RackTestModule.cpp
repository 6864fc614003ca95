// A library for the rack tests: it only carries a rack program's resources.

#include "platform/Tasks.h"

QOR_PUBLIC int LibMain(HINSTANCE, WORD, WORD, LPSTR)
{
    return 1;
}
