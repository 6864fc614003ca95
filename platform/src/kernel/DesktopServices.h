#pragma once
// The platform's services that live beside the desktop rather than in a task: when the desktop
// ends they end with it, in one order, and never later from a static destructor at the process's
// exit, when what they call may be gone already.

namespace platform {

// Runs after every task has ended and the interrupts have stopped, while the windows still exist.
void EndDesktopServices();

} // namespace platform
