#pragma once
// A hold on SDL's audio subsystem: SDL counts its holders and closes it with the last. Shared by the
// audio output and the capture devices.

#include <string>

namespace platform::mm {

class SdlAudio {
public:
    SdlAudio() = default;
    ~SdlAudio();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // False, with SDL's reason in `error`, when the machine has no audio.
    [[nodiscard]] bool Init(std::string& error);

private:
    bool m_held = false;
};

} // namespace platform::mm
