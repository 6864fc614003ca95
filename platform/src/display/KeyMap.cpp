#include "display/KeyMap.h"

#include "platform/Styles.h"

#include <SDL.h>

namespace platform::display {

UINT VirtualKeyFor(int32_t key)
{
    if (key >= SDLK_a && key <= SDLK_z)
        return static_cast<UINT>('A' + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9)
        return static_cast<UINT>('0' + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return static_cast<UINT>(VK_F1 + (key - SDLK_F1));
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9)
        return static_cast<UINT>(VK_NUMPAD1 + (key - SDLK_KP_1));
    struct Pair {
        int32_t sdl;
        UINT vk;
    };
    static constexpr Pair kKeys[] = { { SDLK_BACKSPACE, VK_BACK }, { SDLK_TAB, VK_TAB }, { SDLK_RETURN, VK_RETURN },
        { SDLK_KP_ENTER, VK_RETURN }, { SDLK_LSHIFT, VK_SHIFT }, { SDLK_RSHIFT, VK_SHIFT },
        { SDLK_LCTRL, VK_CONTROL }, { SDLK_RCTRL, VK_CONTROL }, { SDLK_LALT, VK_MENU }, { SDLK_RALT, VK_MENU },
        { SDLK_PAUSE, VK_PAUSE }, { SDLK_CAPSLOCK, VK_CAPITAL }, { SDLK_ESCAPE, VK_ESCAPE }, { SDLK_SPACE, VK_SPACE },
        { SDLK_PAGEUP, VK_PRIOR }, { SDLK_PAGEDOWN, VK_NEXT }, { SDLK_END, VK_END }, { SDLK_HOME, VK_HOME },
        { SDLK_LEFT, VK_LEFT }, { SDLK_UP, VK_UP }, { SDLK_RIGHT, VK_RIGHT }, { SDLK_DOWN, VK_DOWN },
        { SDLK_INSERT, VK_INSERT }, { SDLK_DELETE, VK_DELETE }, { SDLK_KP_0, VK_NUMPAD0 },
        { SDLK_KP_MULTIPLY, VK_MULTIPLY }, { SDLK_KP_PLUS, VK_ADD }, { SDLK_KP_MINUS, VK_SUBTRACT },
        { SDLK_KP_PERIOD, VK_DECIMAL }, { SDLK_KP_DIVIDE, VK_DIVIDE }, { SDLK_NUMLOCKCLEAR, VK_NUMLOCK },
        { SDLK_SCROLLLOCK, VK_SCROLL }, { SDLK_PRINTSCREEN, VK_SNAPSHOT } };
    for (const Pair& p : kKeys)
        if (p.sdl == key)
            return p.vk;
    return 0;
}

} // namespace platform::display
