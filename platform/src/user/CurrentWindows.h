#pragma once
// The window manager of the running desktop, for the calls of the programs' API.

#include "kernel/Desktop.h"
#include "user/WindowManager.h"

#include <cassert>

namespace platform {

inline WindowManager& CurrentWindows()
{
    Desktop* d = Desktop::Current();
    assert(d && "no desktop is running");
    return d->Windows();
}

} // namespace platform
