#include "display/KeyMap.h"

#include "platform/Styles.h"

#include <SDL.h>

namespace platform::display {

namespace {

template <typename Code>
struct Pair {
    Code sdl;
    UINT vk;
};

template <typename Code, size_t N>
UINT Lookup(const Pair<Code>(&table)[N], Code code)
{
    for (const Pair<Code>& p : table)
        if (p.sdl == code)
            return p.vk;
    return 0;
}

constexpr Pair<int32_t> kKeys[] = { { SDLK_BACKSPACE, VK_BACK }, { SDLK_TAB, VK_TAB }, { SDLK_RETURN, VK_RETURN },
    { SDLK_KP_ENTER, VK_RETURN }, { SDLK_LSHIFT, VK_SHIFT }, { SDLK_RSHIFT, VK_SHIFT }, { SDLK_LCTRL, VK_CONTROL },
    { SDLK_RCTRL, VK_CONTROL }, { SDLK_LALT, VK_MENU }, { SDLK_RALT, VK_MENU }, { SDLK_PAUSE, VK_PAUSE },
    { SDLK_CAPSLOCK, VK_CAPITAL }, { SDLK_ESCAPE, VK_ESCAPE }, { SDLK_SPACE, VK_SPACE }, { SDLK_PAGEUP, VK_PRIOR },
    { SDLK_PAGEDOWN, VK_NEXT }, { SDLK_END, VK_END }, { SDLK_HOME, VK_HOME }, { SDLK_LEFT, VK_LEFT },
    { SDLK_UP, VK_UP }, { SDLK_RIGHT, VK_RIGHT }, { SDLK_DOWN, VK_DOWN }, { SDLK_INSERT, VK_INSERT },
    { SDLK_DELETE, VK_DELETE }, { SDLK_KP_0, VK_NUMPAD0 }, { SDLK_KP_MULTIPLY, VK_MULTIPLY },
    { SDLK_KP_PLUS, VK_ADD }, { SDLK_KP_MINUS, VK_SUBTRACT }, { SDLK_KP_PERIOD, VK_DECIMAL },
    { SDLK_KP_DIVIDE, VK_DIVIDE }, { SDLK_NUMLOCKCLEAR, VK_NUMLOCK }, { SDLK_SCROLLLOCK, VK_SCROLL },
    { SDLK_PRINTSCREEN, VK_SNAPSHOT }, { SDLK_SEMICOLON, VK_OEM_1 }, { SDLK_EQUALS, VK_OEM_PLUS },
    { SDLK_COMMA, VK_OEM_COMMA }, { SDLK_MINUS, VK_OEM_MINUS }, { SDLK_PERIOD, VK_OEM_PERIOD },
    { SDLK_SLASH, VK_OEM_2 }, { SDLK_BACKQUOTE, VK_OEM_3 }, { SDLK_LEFTBRACKET, VK_OEM_4 },
    { SDLK_BACKSLASH, VK_OEM_5 }, { SDLK_RIGHTBRACKET, VK_OEM_6 }, { SDLK_QUOTE, VK_OEM_7 },
    { SDLK_LESS, VK_OEM_102 } };

// The keys of the US layout's punctuation places, whatever another layout prints on them.
constexpr Pair<int> kPlaces[] = { { SDL_SCANCODE_SEMICOLON, VK_OEM_1 }, { SDL_SCANCODE_EQUALS, VK_OEM_PLUS },
    { SDL_SCANCODE_COMMA, VK_OEM_COMMA }, { SDL_SCANCODE_MINUS, VK_OEM_MINUS },
    { SDL_SCANCODE_PERIOD, VK_OEM_PERIOD }, { SDL_SCANCODE_SLASH, VK_OEM_2 }, { SDL_SCANCODE_GRAVE, VK_OEM_3 },
    { SDL_SCANCODE_LEFTBRACKET, VK_OEM_4 }, { SDL_SCANCODE_BACKSLASH, VK_OEM_5 },
    { SDL_SCANCODE_NONUSHASH, VK_OEM_5 }, { SDL_SCANCODE_RIGHTBRACKET, VK_OEM_6 },
    { SDL_SCANCODE_APOSTROPHE, VK_OEM_7 }, { SDL_SCANCODE_NONUSBACKSLASH, VK_OEM_102 } };

UINT VirtualKeyOfPlace(int scancode)
{
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
        return static_cast<UINT>('A' + (scancode - SDL_SCANCODE_A));
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
        return static_cast<UINT>('1' + (scancode - SDL_SCANCODE_1));
    if (scancode == SDL_SCANCODE_0)
        return '0';
    return Lookup(kPlaces, scancode);
}

} // namespace

UINT VirtualKeyFor(int32_t key, int scancode)
{
    if (key >= SDLK_a && key <= SDLK_z)
        return static_cast<UINT>('A' + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9)
        return static_cast<UINT>('0' + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return static_cast<UINT>(VK_F1 + (key - SDLK_F1));
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9)
        return static_cast<UINT>(VK_NUMPAD1 + (key - SDLK_KP_1));
    if (UINT vk = Lookup(kKeys, key))
        return vk;
    return VirtualKeyOfPlace(scancode);
}

} // namespace platform::display
