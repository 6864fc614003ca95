#include "display/SdlWindow.h"

#include "display/KeyMap.h"
#include "platform/Styles.h"

#include <SDL.h>

namespace platform::display {

namespace {

struct WindowDeleter {
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};
struct RendererDeleter {
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};
struct TextureDeleter {
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};

// SDL's video subsystem, started for as long as the window lives.
class VideoSubsystem {
public:
    VideoSubsystem()
        : m_started(InitVideo())
    {
    }
    ~VideoSubsystem()
    {
        if (m_started)
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    VideoSubsystem(const VideoSubsystem&) = delete;
    VideoSubsystem& operator=(const VideoSubsystem&) = delete;
    [[nodiscard]] bool Started() const { return m_started; }

private:
    static bool InitVideo()
    {
        // SIGINT and SIGTERM end the session through the desktop, not through a quit event.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    }

    bool m_started;
};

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

// Appends the ANSI characters of a UTF-8 string; others have no ANSI form and are dropped.
void AppendChars(const char* utf8, std::vector<DisplayEvent>& out)
{
    const auto* p = reinterpret_cast<const unsigned char*>(utf8);
    while (*p) {
        unsigned code = *p;
        int extra = code >= 0xF0 ? 3 : code >= 0xE0 ? 2 : code >= 0xC0 ? 1 : 0;
        if (extra)
            code &= 0x3Fu >> extra;
        ++p;
        for (; extra > 0 && (*p & 0xC0) == 0x80; --extra, ++p)
            code = (code << 6) | (*p & 0x3Fu);
        if (code < 0x100) {
            DisplayEvent e;
            e.kind = DisplayEvent::Kind::Char;
            e.ansi = static_cast<unsigned char>(code);
            out.push_back(e);
        }
    }
}

void Translate(const SDL_Event& event, std::vector<DisplayEvent>& out)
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
        e.code = VirtualKeyFor(event.key.keysym.sym);
        e.down = event.type == SDL_KEYDOWN;
        e.repeat = event.key.repeat != 0;
        if (e.code == 0)
            return;
        break;
    case SDL_TEXTINPUT:
        AppendChars(event.text.text, out);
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
    out.push_back(e);
}

} // namespace

struct SdlWindow::Handles {
    VideoSubsystem video;
    std::unique_ptr<SDL_Window, WindowDeleter> window;
    std::unique_ptr<SDL_Renderer, RendererDeleter> renderer;
    std::unique_ptr<SDL_Texture, TextureDeleter> texture;
};

SdlWindow::SdlWindow(std::unique_ptr<Handles> handles)
    : m_handles(std::move(handles))
{
}

SdlWindow::~SdlWindow() = default;

std::unique_ptr<SdlWindow> SdlWindow::Open(int width, int height, const char* title, std::string& error)
{
    auto handles = std::make_unique<Handles>();
    if (!handles->video.Started()) {
        error = SDL_GetError();
        return nullptr;
    }
    handles->window.reset(SDL_CreateWindow(title, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height, 0));
    if (handles->window)
        handles->renderer.reset(SDL_CreateRenderer(handles->window.get(), -1, 0));
    if (handles->renderer)
        handles->texture.reset(SDL_CreateTexture(
            handles->renderer.get(), SDL_PIXELFORMAT_XBGR8888, SDL_TEXTUREACCESS_STREAMING, width, height));
    if (!handles->texture) {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_StartTextInput();
    return std::unique_ptr<SdlWindow>(new SdlWindow(std::move(handles)));
}

std::vector<DisplayEvent> SdlWindow::WaitEvents(int timeoutMs)
{
    std::vector<DisplayEvent> events;
    SDL_Event event;
    if (!SDL_WaitEventTimeout(&event, timeoutMs))
        return events;
    Translate(event, events);
    while (SDL_PollEvent(&event))
        Translate(event, events);
    return events;
}

void SdlWindow::Present(const uint32_t* pixels, int width, const RECT& dirty)
{
    const SDL_Rect area { dirty.left, dirty.top, dirty.right - dirty.left, dirty.bottom - dirty.top };
    const uint32_t* first = pixels + static_cast<size_t>(dirty.top) * width + dirty.left;
    SDL_UpdateTexture(m_handles->texture.get(), &area, first, width * 4);
    SDL_RenderCopy(m_handles->renderer.get(), m_handles->texture.get(), nullptr, nullptr);
    SDL_RenderPresent(m_handles->renderer.get());
}

} // namespace platform::display
