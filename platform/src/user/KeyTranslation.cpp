#include "user/KeyTranslation.h"

#include "platform/Styles.h"
#include "user/InputRouter.h"


namespace platform {

namespace {

struct Punctuation {
    WPARAM key;
    char plain;
    char shifted;
    int control; // -1: none
};

constexpr Punctuation kPunctuation[] = {
    { 0xBA, ';', ':', -1 }, { 0xBB, '=', '+', -1 }, { 0xBC, ',', '<', -1 }, { 0xBD, '-', '_', -1 },
    { 0xBE, '.', '>', -1 }, { 0xBF, '/', '?', -1 }, { 0xC0, '`', '~', -1 }, { 0xDB, '[', '{', 27 },
    { 0xDC, '\\', '|', 28 }, { 0xDD, ']', '}', 29 }, { 0xDE, '\'', '"', -1 },
};

constexpr char kShiftedDigits[] = ")!@#$%^&*(";

} // namespace

int CharacterOfKey(WPARAM vk, const InputRouter& input)
{
    bool shift = input.KeyState(VK_SHIFT) < 0;
    bool control = input.KeyState(VK_CONTROL) < 0;
    bool capsLock = (input.KeyState(VK_CAPITAL) & 1) != 0;
    if (vk >= 'A' && vk <= 'Z') {
        if (control)
            return vk - 'A' + 1;
        return (shift != capsLock) ? vk : vk - 'A' + 'a';
    }
    if (vk >= '0' && vk <= '9')
        return control ? -1 : shift ? kShiftedDigits[vk - '0'] : vk;
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9)
        return vk - VK_NUMPAD0 + '0';
    switch (vk) {
    case VK_SPACE:
        return ' ';
    case VK_BACK:
        return control ? 0x7F : 0x08;
    case VK_TAB:
        return control ? -1 : '\t';
    case VK_RETURN:
        return control ? '\n' : '\r';
    case VK_ESCAPE:
        return 0x1B;
    case VK_MULTIPLY:
        return '*';
    case VK_ADD:
        return '+';
    case VK_SUBTRACT:
        return '-';
    case VK_DECIMAL:
        return '.';
    case VK_DIVIDE:
        return '/';
    default:
        break;
    }
    for (const Punctuation& p : kPunctuation)
        if (p.key == vk)
            return control ? p.control : shift ? p.shifted : p.plain;
    return -1;
}

} // namespace platform
