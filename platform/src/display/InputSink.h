#pragma once
// Where the display's mouse and keyboard go: the window manager implements this and registers it.
// Calls come at interrupt time, holding the CPU, so they must not block; positions are screen
// pixels, keys are virtual-key codes.

#include "platform/Types.h"

#include <optional>
#include <string>

namespace platform::display {

class InputSink {
public:
    virtual ~InputSink() = default;

    virtual void MouseMoved(POINT screen) = 0;
    // `button` is VK_LBUTTON, VK_RBUTTON or VK_MBUTTON.
    virtual void MouseButton(UINT button, bool down, POINT screen) = 0;
    // `repeat` for the automatic repeats of a held key. `typed`: the ANSI characters the host made
    // of a press, when it says (empty for a press that types nothing); without it the characters
    // come from the US layout.
    virtual void Key(UINT virtualKey, bool down, bool repeat, std::optional<std::string> typed) = 0;
    // The user closed the display's window.
    virtual void CloseRequested() { }
    // The host pointer went where HostPointer::Place asked with this serial (or stayed, when the
    // window did not have it); positions reported after this are measured from there.
    virtual void PointerPlaced(UINT serial) = 0;
    // The display's window came up with a host pointer of its own, now registered: it takes the
    // state the cursor calls asked for, which may have come before there was a window.
    virtual void PointerArrived() = 0;
};

// Registers the sink (null: input is dropped). The caller keeps it alive while registered.
void SetInputSink(InputSink* sink);
[[nodiscard]] InputSink* CurrentInputSink();

} // namespace platform::display
