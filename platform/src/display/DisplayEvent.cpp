#include "display/DisplayEvent.h"

#include "display/InputSink.h"
#include "display/KeyMap.h"
#include "kernel/strings/AnsiUnicode.h"
#include "platform/Shell.h"
#include "platform/Styles.h"

#include <SDL.h>

namespace platform::display {

namespace {

UINT ButtonKey(uint8_t button)
{
    switch (button) {
    case SDL_BUTTON_LEFT:
        return VK_LBUTTON;
    case SDL_BUTTON_RIGHT:
        return VK_RBUTTON;
    case SDL_BUTTON_MIDDLE:
        return VK_MBUTTON;
    default:
        return 0;
    }
}

// The printable ANSI characters of a UTF-8 string; control characters and those without an ANSI
// form are dropped.
std::string AnsiOf(std::string_view utf8)
{
    std::string ansi;
    while (!utf8.empty()) {
        std::optional<uint32_t> code = TakeUtf8(utf8);
        std::optional<uint8_t> c = code ? UnicodeToAnsi(*code) : std::nullopt;
        if (c && *c >= ' ' && *code != 0x7F && (*code < 0x80 || *code >= 0xA0))
            ansi.push_back(static_cast<char>(*c));
    }
    return ansi;
}

void AddText(const char* utf8, std::vector<DisplayEvent>& out)
{
    std::string ansi = AnsiOf(utf8);
    if (!out.empty()) {
        DisplayEvent& last = out.back();
        if (last.kind == DisplayEvent::Kind::Key && last.down && last.typed && last.typed->empty()) {
            last.typed = std::move(ansi);
            return;
        }
    }
    if (ansi.empty())
        return;
    DisplayEvent press;
    press.kind = DisplayEvent::Kind::Key;
    press.code = VK_PACKET;
    press.down = true;
    press.typed = std::move(ansi);
    DisplayEvent release = press;
    release.down = false;
    release.typed.reset();
    out.push_back(std::move(press));
    out.push_back(std::move(release));
}

} // namespace

void TranslateHostEvent(const SDL_Event& event, std::vector<DisplayEvent>& out)
{
    DisplayEvent e;
    switch (event.type) {
    case SDL_QUIT:
        e.kind = DisplayEvent::Kind::Quit;
        break;
    case SDL_MOUSEMOTION:
        e.kind = DisplayEvent::Kind::MouseMove;
        e.at = POINT { event.motion.x, event.motion.y };
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        e.kind = DisplayEvent::Kind::MouseButton;
        e.at = POINT { event.button.x, event.button.y };
        e.code = ButtonKey(event.button.button);
        e.down = event.type == SDL_MOUSEBUTTONDOWN;
        if (e.code == 0)
            return;
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        e.kind = DisplayEvent::Kind::Key;
        e.code = VirtualKeyFor(event.key.keysym.sym, event.key.keysym.scancode);
        e.down = event.type == SDL_KEYDOWN;
        e.repeat = event.key.repeat != 0;
        // A key without a name still comes, so that the text it types joins its own press.
        if (e.code == 0)
            e.code = VK_PACKET;
        if (e.down)
            e.typed = std::string(); // until the text input says what the press typed
        break;
    case SDL_TEXTINPUT:
        AddText(event.text.text, out);
        return;
    case SDL_DROPFILE: {
        e.kind = DisplayEvent::Kind::DropFile;
        SDL_GetMouseState(&e.at.x, &e.at.y);
        e.path = event.drop.file ? event.drop.file : "";
        SDL_free(event.drop.file);
        if (e.path.empty())
            return;
        break;
    }
    default:
        return;
    }
    out.push_back(std::move(e));
}

void Deliver(const DisplayEvent& e)
{
    InputSink* sink = CurrentInputSink();
    if (!sink)
        return;
    switch (e.kind) {
    case DisplayEvent::Kind::MouseMove:
        sink->MouseMoved(e.at);
        break;
    case DisplayEvent::Kind::MouseButton:
        sink->MouseButton(e.code, e.down, e.at);
        break;
    case DisplayEvent::Kind::Key:
        sink->Key(e.code, e.down, e.repeat, e.typed);
        break;
    case DisplayEvent::Kind::Quit:
        sink->CloseRequested();
        break;
    case DisplayEvent::Kind::DropFile:
        (void)DropHostFiles(e.at, { e.path }); // no window there takes files: the drop is refused
        break;
    case DisplayEvent::Kind::PointerPlaced:
        sink->PointerPlaced(e.code);
        break;
    case DisplayEvent::Kind::PointerArrived:
        sink->PointerArrived();
        break;
    }
}

} // namespace platform::display
