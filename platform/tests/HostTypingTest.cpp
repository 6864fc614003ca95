// Typing on the host's keyboard: the keys the display reports become virtual keys, and the
// characters its text input made of a press become the WM_CHAR of that press, in the ANSI set.

#include "WindowTestLog.h"
#include "display/DisplayEvent.h"
#include "platform/Input.h"
#include "platform/Styles.h"
#include "platform/Text.h"
#include "platform/testing/TestDesktop.h"

#include <SDL.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>

using namespace platform::testing;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace {

// Builds SDL events as a host keyboard would cause them, passes them through the display's
// translation into the desktop's input, and checks which virtual keys and characters a focused
// window gets. Single key and text events are joined by Press into one keystroke, and by
// TypeOnUsLayout into a whole text; Deliver then hands them on. A test has to pump the messages
// after that, before it looks at what the window recorded.
SDL_Event KeyEvent(Uint32 type, SDL_Keycode sym, SDL_Scancode place)
{
    SDL_Event e {};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = place;
    return e;
}

SDL_Event TextEvent(const char* utf8)
{
    SDL_Event e {};
    e.type = SDL_TEXTINPUT;
    // The event starts zeroed and the copy stops one byte short of the buffer, so the text stays
    // terminated even when it is cut.
    std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
    return e;
}

// One key of the host keyboard: what it is called on the host's layout and where it sits.
struct HostKey {
    SDL_Keycode sym;
    SDL_Scancode place;
};

constexpr HostKey kShift { SDLK_LSHIFT, SDL_SCANCODE_LSHIFT };
constexpr HostKey kControl { SDLK_LCTRL, SDL_SCANCODE_LCTRL };

// What the host sends for a press of `key` with `held` down, typing `text` (none: the press types
// nothing), then the releases.
std::vector<SDL_Event> Press(HostKey key, const char* text = nullptr, std::vector<HostKey> held = {})
{
    // The order is that of a real keystroke. Press(minus, "_", { kShift }) gives five events:
    // Shift down, minus down, the text "_", minus up, Shift up.
    std::vector<SDL_Event> events;
    for (HostKey h : held)
        events.push_back(KeyEvent(SDL_KEYDOWN, h.sym, h.place));
    events.push_back(KeyEvent(SDL_KEYDOWN, key.sym, key.place));
    // The text has to follow its own key press and come before the release, since it is the press
    // it belongs to that the characters are matched with.
    if (text)
        events.push_back(TextEvent(text));
    events.push_back(KeyEvent(SDL_KEYUP, key.sym, key.place));
    for (HostKey h : held)
        events.push_back(KeyEvent(SDL_KEYUP, h.sym, h.place));
    return events;
}

// The host's events through the display's translation to the desktop's input, as the display
// thread hands them on.
void Deliver(const std::vector<SDL_Event>& host)
{
    // One list takes the translation of all the host's events before the first is delivered, so a
    // press and the text that follows it are translated together.
    std::vector<platform::display::DisplayEvent> events;
    for (const SDL_Event& e : host)
        platform::display::TranslateHostEvent(e, events);
    for (const auto& e : events)
        platform::display::Deliver(e);
}

// One visible window with the focus notes the wParam of each key press and each character that
// reaches it. The system variants count too, so a key or character that arrived as one of those
// would not go unnoticed.
class HostTypingTest : public ::testing::Test {
protected:
    HostTypingTest()
    {
        m_window = m_log.Create("w", WS_POPUP | WS_VISIBLE, RECT { 0, 0, 200, 100 });
        // Keyboard input goes to the window with the focus; without this the handler would see no
        // keys.
        SetFocus(m_window);
        m_log.SetHandler([this](HWND, UINT msg, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
            if (msg == WM_KEYDOWN || msg == WM_SYSKEYDOWN)
                m_keys.push_back(wParam);
            if (msg == WM_CHAR || msg == WM_SYSCHAR)
                m_chars.push_back(wParam);
            // An empty answer means the handler only listens and does not settle the message
            // itself.
            return std::nullopt;
        });
    }

    TestDesktop m_desktop;
    WindowTestLog m_log;
    HWND m_window;
    std::vector<WPARAM> m_keys;
    std::vector<WPARAM> m_chars;
};

struct KeyPlaceCase {
    const char* what;
    HostKey key;
    UINT virtualKey;
};

// The name on the host's layout decides first: Z in the place of the US Y still gives 'Z'. Where
// the name has no virtual key, the place decides, so o umlaut on the semicolon's key gives
// VK_OEM_1. With neither, the key becomes VK_PACKET.
TEST_F(HostTypingTest, EveryKeyThatTypesHasAVirtualKeyByNameOrElseByPlace)
{
    const KeyPlaceCase cases[] = {
        { "period", { SDLK_PERIOD, SDL_SCANCODE_PERIOD }, VK_OEM_PERIOD },
        { "minus", { SDLK_MINUS, SDL_SCANCODE_MINUS }, VK_OEM_MINUS },
        { "slash", { SDLK_SLASH, SDL_SCANCODE_SLASH }, VK_OEM_2 },
        { "backslash", { SDLK_BACKSLASH, SDL_SCANCODE_BACKSLASH }, VK_OEM_5 },
        { "semicolon", { SDLK_SEMICOLON, SDL_SCANCODE_SEMICOLON }, VK_OEM_1 },
        { "back quote", { SDLK_BACKQUOTE, SDL_SCANCODE_GRAVE }, VK_OEM_3 },
        { "quote", { SDLK_QUOTE, SDL_SCANCODE_APOSTROPHE }, VK_OEM_7 },
        { "brackets", { SDLK_RIGHTBRACKET, SDL_SCANCODE_RIGHTBRACKET }, VK_OEM_6 },
        { "equals", { SDLK_EQUALS, SDL_SCANCODE_EQUALS }, VK_OEM_PLUS },
        { "comma", { SDLK_COMMA, SDL_SCANCODE_COMMA }, VK_OEM_COMMA },
        { "the key beside left Shift", { SDLK_LESS, SDL_SCANCODE_NONUSBACKSLASH }, VK_OEM_102 },
        { "o umlaut in the semicolon's place", { 0xF6, SDL_SCANCODE_SEMICOLON }, VK_OEM_1 },
        { "ampersand in the 1's place", { SDLK_AMPERSAND, SDL_SCANCODE_1 }, '1' },
        { "a Cyrillic letter in the A's place", { 0x444, SDL_SCANCODE_A }, 'A' },
        { "Z where the US layout has Y", { SDLK_z, SDL_SCANCODE_Y }, 'Z' },
        { "a key with no name nor place", { 0x40000000 | 0x1FF, SDL_SCANCODE_UNKNOWN }, VK_PACKET },
    };
    for (const KeyPlaceCase& c : cases) {
        // All rows share one window, so the keys of the row before have to be dropped.
        m_keys.clear();
        // Pressed without any text, as only the virtual key matters here. Releases are not
        // recorded, which is why one press leaves exactly one entry.
        Deliver(Press(c.key));
        WindowTestLog::Pump();
        EXPECT_THAT(m_keys, ElementsAre(c.virtualKey)) << c.what;
    }
}

// Here host is the full run of events, which may be more than one press or no press at all, and
// characters is what the window must get from it, empty when nothing may arrive.
struct TypedCase {
    const char* what;
    std::vector<SDL_Event> host;
    std::vector<WPARAM> characters;
};

// Where the host reported text, that text decides the characters and not the key: the 7 key with
// "/" types a slash. Where it reported none, Return still types '\r' and Ctrl with C still types
// 3, C being the third letter.
TEST_F(HostTypingTest, APressTypesTheCharactersTheHostsTextInputReportedForIt)
{
    const HostKey minus { SDLK_MINUS, SDL_SCANCODE_MINUS };
    const HostKey seven { SDLK_7, SDL_SCANCODE_7 };
    const HostKey e { SDLK_e, SDL_SCANCODE_E };
    const HostKey deadCircumflex { 0x40000000 | 0x1FE, SDL_SCANCODE_GRAVE };
    const TypedCase cases[] = {
        { "period", Press({ SDLK_PERIOD, SDL_SCANCODE_PERIOD }, "."), { '.' } },
        { "Shift and minus", Press(minus, "_", { kShift }), { '_' } },
        { "Shift and 7 on a layout where that is a slash", Press(seven, "/", { kShift }), { '/' } },
        { "o umlaut", Press({ 0xF6, SDL_SCANCODE_SEMICOLON }, "\xC3\xB6"), { 0xF6 } },
        { "the euro sign, in the ANSI set's upper half", Press(e, "\xE2\x82\xAC"), { 0x80 } },
        { "a dead key, then the letter it accents", [&] {
             // The dead key's press carries no text and must type nothing. The press of e after it
             // brings the finished letter, C3 AA in UTF-8, which is the single character EA in the
             // ANSI set.
             std::vector<SDL_Event> host = Press(deadCircumflex);
             for (const SDL_Event& ev : Press(e, "\xC3\xAA"))
                 host.push_back(ev);
             return host;
         }(),
            { 0xEA } },
        { "a Cyrillic letter, outside the ANSI set", Press({ 0x436, SDL_SCANCODE_SEMICOLON }, "\xD0\xB6"), {} },
        { "Ctrl and C, of which the text input says nothing", Press({ SDLK_c, SDL_SCANCODE_C }, nullptr, { kControl }),
            { 3 } },
        { "Return", Press({ SDLK_RETURN, SDL_SCANCODE_RETURN }), { '\r' } },
        { "text without a key press, from an input method", { TextEvent("\xC3\xB1") }, { 0xF1 } },
        { "one press that typed two characters", Press(e, "\xC2\xB4" "e"), { 0xB4, 'e' } },
    };
    // The rows run one after another on the same desktop, so text left over from one press would
    // show up as an extra character in the next row.
    for (const TypedCase& c : cases) {
        m_chars.clear();
        Deliver(c.host);
        WindowTestLog::Pump();
        EXPECT_THAT(m_chars, ElementsAreArray(c.characters)) << c.what;
    }
}

TEST_F(HostTypingTest, KeysPostedOrInjectedWithoutTextStillTypeByTheUsLayout)
{
    // These calls give virtual keys straight to the desktop, without the display's translation and
    // so without text. The character has to be worked out from the key and the Shift state, and
    // minus with Shift held makes '_'.
    m_desktop.Key(0, VK_SHIFT, true);
    m_desktop.Key(0, VK_OEM_MINUS, true);
    m_desktop.Key(0, VK_OEM_MINUS, false);
    m_desktop.Key(0, VK_SHIFT, false);
    WindowTestLog::Pump();
    EXPECT_THAT(m_chars, ElementsAre('_'));
    m_chars.clear();
    // Built by hand and never queued as a key press; the 1 is the repeat count in lParam. Shift
    // was released above, so the period key gives '.' and not its shifted character.
    MSG posted { m_window, WM_KEYDOWN, VK_OEM_PERIOD, 1, 0, {} };
    // This only posts the WM_CHAR, so the queue has to be pumped before the character is recorded.
    TranslateMessage(&posted);
    WindowTestLog::Pump();
    EXPECT_THAT(m_chars, ElementsAre('.')) << "a key message that no press of the display made";
}

// The US layout as the host reports it, enough to type file names.
std::vector<SDL_Event> TypeOnUsLayout(std::string_view text)
{
    std::vector<SDL_Event> host;
    for (char c : text) {
        // The text of a press is passed as a terminated string, so the single character gets its
        // own. TextEvent copies it, and the array need not outlive this round.
        const char typed[] = { c, '\0' };
        std::vector<SDL_Event> press;
        // Letters and the digits 1 to 9 run in sequence both as names and as places, so one offset
        // serves for both: 'c' is 2 past SDLK_a and 2 past SDL_SCANCODE_A. The digit 0 breaks that
        // sequence and is not covered.
        if (c >= 'a' && c <= 'z')
            press = Press({ SDLK_a + (c - 'a'), static_cast<SDL_Scancode>(SDL_SCANCODE_A + (c - 'a')) }, typed);
        else if (c >= '1' && c <= '9')
            press = Press({ SDLK_1 + (c - '1'), static_cast<SDL_Scancode>(SDL_SCANCODE_1 + (c - '1')) }, typed);
        else if (c == '.')
            press = Press({ SDLK_PERIOD, SDL_SCANCODE_PERIOD }, typed);
        else if (c == '-')
            press = Press({ SDLK_MINUS, SDL_SCANCODE_MINUS }, typed);
        else if (c == '_')
            press = Press({ SDLK_MINUS, SDL_SCANCODE_MINUS }, typed, { kShift });
        else if (c == ':')
            press = Press({ SDLK_SEMICOLON, SDL_SCANCODE_SEMICOLON }, typed, { kShift });
        else if (c == '\\')
            press = Press({ SDLK_BACKSLASH, SDL_SCANCODE_BACKSLASH }, typed);
        else if (c == '~')
            press = Press({ SDLK_BACKQUOTE, SDL_SCANCODE_GRAVE }, typed, { kShift });
        else
            ADD_FAILURE() << "no key for " << c;
        // For a character with no key, press is still empty: the failure is noted, nothing is
        // added and the rest of the text is still typed.
        host.insert(host.end(), press.begin(), press.end());
    }
    return host;
}

TEST_F(HostTypingTest, AFileNameWithPunctuationReachesAnEditField)
{
    // ES_AUTOHSCROLL lets the text grow past the visible width; without it a single-line field
    // takes no more than fits.
    HWND edit = CreateWindow("EDIT", "", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, 5, 5, 190, 20, m_window,
        HMENU(1), HINSTANCE(), nullptr);
    ASSERT_TRUE(edit);
    // Moves the focus from the fixture's window, so the characters go into the field and not to
    // the recording handler.
    SetFocus(edit);
    // Mixes characters that need Shift (the colon, the underscore and the tilde) with ones that do
    // not (the backslash, the minus and the period), so a Shift that is lost or stays down would
    // spoil the text.
    const char* name = "c:\\songs\\my_song-2.mid~";
    Deliver(TypeOnUsLayout(name));
    WindowTestLog::Pump();
    char text[64] = "";
    GetWindowText(edit, text, sizeof text);
    EXPECT_STREQ(text, name);
}

} // namespace
