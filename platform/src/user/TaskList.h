#pragma once
// The Task List: a small system dialog listing the running programs' windows by caption, to switch to
// one, end one as its Close would, or cancel. It runs modally on the task whose window asked for it,
// owned by no window, and goes when another window becomes active.

#include "platform/Types.h"

namespace platform {

class TaskList {
public:
    // Shows the Task List and does what the user chose there; one already open is activated instead.
    static void Run();
    // Whether the window is a Task List.
    [[nodiscard]] static bool Is(HWND hwnd);
};

} // namespace platform
