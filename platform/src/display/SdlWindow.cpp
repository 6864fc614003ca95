#include "display/SdlWindow.h"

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

} // namespace

struct SdlWindow::Handles {
    VideoSubsystem video;
    std::unique_ptr<SDL_Window, WindowDeleter> window;
    std::unique_ptr<SDL_Renderer, RendererDeleter> renderer;
    std::unique_ptr<SDL_Texture, TextureDeleter> texture; // the whole of the last frame shown
    bool framed = false;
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
    bool exposed = false;
    do {
        exposed |= event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED;
        TranslateHostEvent(event, events);
    } while (SDL_PollEvent(&event));
    // Before the first frame the texture holds nothing worth showing.
    if (exposed && m_handles->framed)
        ShowFrame();
    return events;
}

void SdlWindow::Present(const uint32_t* pixels, int width, const RECT& dirty)
{
    const SDL_Rect area { dirty.left, dirty.top, dirty.right - dirty.left, dirty.bottom - dirty.top };
    const uint32_t* first = pixels + static_cast<size_t>(dirty.top) * width + dirty.left;
    SDL_UpdateTexture(m_handles->texture.get(), &area, first, width * 4);
    m_handles->framed = true;
    ShowFrame();
}

void SdlWindow::ShowFrame()
{
    SDL_RenderCopy(m_handles->renderer.get(), m_handles->texture.get(), nullptr, nullptr);
    SDL_RenderPresent(m_handles->renderer.get());
}

void SdlWindow::PlacePointer(POINT at)
{
    SDL_Window* window = m_handles->window.get();
    if (SDL_GetMouseFocus() != window)
        return;
    SDL_WarpMouseInWindow(window, at.x, at.y);
    SDL_PumpEvents();
    SDL_FlushEvent(SDL_MOUSEMOTION);
}

void SdlWindow::ShowPointer(bool shown) { SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE); }

void SdlWindow::ConfinePointer(const RECT* rect)
{
    if (!rect) {
        SDL_SetWindowMouseRect(m_handles->window.get(), nullptr);
        return;
    }
    const SDL_Rect area { rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top };
    SDL_SetWindowMouseRect(m_handles->window.get(), &area);
}

} // namespace platform::display
