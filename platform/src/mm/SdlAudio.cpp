#include "mm/SdlAudio.h"

#include <SDL.h>
#include <alsa/asoundlib.h>

namespace platform::mm {

namespace {

    // The sound library's own complaints while SDL looks for a device; the callers say the outcome once.
    void QuietAlsa(const char*, int, const char*, int, const char*, ...)
    {
    }

} // namespace

SdlAudio::~SdlAudio()
{
    if (m_held)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudio::Init(std::string& error)
{
    if (m_held)
        return true;
    snd_lib_error_set_handler(&QuietAlsa);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return false;
    }
    m_held = true;
    return true;
}

} // namespace platform::mm
