#pragma once
// The host's own pointer over the display's window, which the desktop's cursor calls move, hide and
// confine. The display implements this and registers it while its window is open; calls come
// holding the CPU and must not block for long.

#include "platform/Types.h"

namespace platform::display {

class HostPointer {
public:
    virtual ~HostPointer() = default;

    // Puts the pointer at a screen point when the window has it. Then the input sink hears
    // PointerPlaced(serial), after every position the host reported before the move.
    virtual void Place(POINT screen, UINT serial) = 0;
    virtual void Show(bool shown) = 0;
    // Keeps the pointer inside a screen rectangle while the window has it; null frees it.
    virtual void Confine(const RECT* rect) = 0;
};

// Registers the host pointer (null: there is none). The caller keeps it alive while registered.
void SetHostPointer(HostPointer* pointer);
[[nodiscard]] HostPointer* CurrentHostPointer();

} // namespace platform::display
