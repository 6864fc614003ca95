/*
 * Finds the characters for a key press that TranslateMessage is to post. CharacterOfKey works out
 * a single code from the key and the router's taken key state. CharactersOfPress prefers the text
 * the router kept for that press and falls back on the key's code.
 */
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
    { VK_OEM_1, ';', ':', -1 }, { VK_OEM_PLUS, '=', '+', -1 }, { VK_OEM_COMMA, ',', '<', -1 },
    { VK_OEM_MINUS, '-', '_', -1 }, { VK_OEM_PERIOD, '.', '>', -1 }, { VK_OEM_2, '/', '?', -1 },
    { VK_OEM_3, '`', '~', -1 }, { VK_OEM_4, '[', '{', 27 }, { VK_OEM_5, '\\', '|', 28 }, { VK_OEM_6, ']', '}', 29 },
    { VK_OEM_7, '\'', '"', -1 },
};

// Indexed by the digit: Shift+2 gives '@'.
constexpr char kShiftedDigits[] = ")!@#$%^&*(";

} // namespace

int CharacterOfKey(WPARAM vk, const InputRouter& input)
{
    bool shift = input.KeyState(VK_SHIFT) < 0;
    bool control = input.KeyState(VK_CONTROL) < 0;
    bool capsLock = (input.KeyState(VK_CAPITAL) & 1) != 0;
    if (vk >= 'A' && vk <= 'Z') {
        // Ctrl wins over Shift and Caps Lock: Ctrl+C gives 3.
        if (control)
            return vk - 'A' + 1;
        // Shift and Caps Lock cancel each other out. The key code is already the capital letter.
        return (shift != capsLock) ? vk : vk - 'A' + 'a';
    }
    if (vk >= '0' && vk <= '9')
        return control ? -1 : shift ? kShiftedDigits[vk - '0'] : vk;
    // The number pad digits ignore Shift and Ctrl.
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

std::string CharactersOfPress(const MSG& msg, const InputRouter& input)
{
    int character = CharacterOfKey(msg.wParam, input);
    std::optional<std::string> typed = input.TypedBy(msg);
    // No report is not the same as an empty one: without a report the key decides, while an empty
    // report means the press typed nothing, apart from control characters.
    if (!typed)
        return character < 0 ? std::string() : std::string(1, static_cast<char>(character));
    // The display's text input leaves out the control characters: those still come from the key.
    bool control = character >= 0 && (character < ' ' || character == 0x7F);
    // Ctrl+C with an empty report still gives 3; the A key with an empty report gives nothing.
    if (typed->empty() && control)
        return std::string(1, static_cast<char>(character));
    return *typed;
}

} // namespace platform
