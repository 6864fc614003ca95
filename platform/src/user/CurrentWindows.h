#pragma once
// The window manager of the running desktop, for the calls of the programs' API.

#include "kernel/Desktop.h"
#include "user/WindowManager.h"

namespace platform {

inline WindowManager& CurrentWindows()
{
    return Desktop::Running().Windows();
}

} // namespace platform
