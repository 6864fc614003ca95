#pragma once
// What the host window's events mean to the desktop, and their delivery to the input sink. A key
// press carries the characters the host's own text input made of it, so Shift, dead keys and the
// user's layout give what they give on the host.

#include "platform/Types.h"

#include <optional>
#include <string>
#include <vector>

union SDL_Event;

namespace platform::display {

struct DisplayEvent {
    enum class Kind { MouseMove, MouseButton, Key, Quit, DropFile, PointerPlaced, PointerArrived };
    Kind kind = Kind::Quit;
    POINT at; // screen pixels, mouse events
    UINT code = 0; // virtual key or button; the serial of a placing of the pointer
    bool down = false;
    bool repeat = false;
    std::optional<std::string> typed; // a key press's ANSI characters, when the host reports text
    std::string path; // a dropped file's host path, dropped where the mouse is
};

// Appends what the SDL event means, if anything. Text input joins the key press just before it;
// text without one comes as a press and release of VK_PACKET.
void TranslateHostEvent(const SDL_Event& event, std::vector<DisplayEvent>& out);

// Hands the event to the registered input sink; called holding the CPU.
void Deliver(const DisplayEvent& event);

} // namespace platform::display
