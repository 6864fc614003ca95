// A resource-only library for the menu and accelerator tests: its MENU and ACCELERATORS
// are in TESTMENU.rc.

#include "platform/Tasks.h"

QOR_PUBLIC int LibMain(HINSTANCE, WORD, WORD, LPSTR) { return 1; }
