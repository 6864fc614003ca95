// FPRES: a library that only carries the test host's resources, for tests in their own task.

#include "platform/Tasks.h"

QOR_PUBLIC int LibMain(HINSTANCE, WORD, WORD, LPSTR)
{
    return 1;
}
