// A library for the dialog tests: it only carries their dialog templates (TESTDLG.rc).

#include "platform/Tasks.h"

QOR_PUBLIC int LibMain(HINSTANCE, WORD, WORD, LPSTR)
{
    return 1;
}
