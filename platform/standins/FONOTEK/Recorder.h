#pragma once
// The engine's recording through the wave input: a device opened in the take's format, two buffers
// going round, and the take they fill. The input's callback runs at interrupt time, so it only
// queues the buffer that came back and wakes the engine's window, whose Collect copies it into the
// take and hands it to the input again.

#include "WaveFile.h"

#include "platform/Messages.h"

#include <array>
#include <vector>

namespace fonotek {

// Posted to the engine's window when a buffer came back from the input.
inline constexpr UINT UM_TAKEDATA = WM_USER + 1;
inline constexpr DWORD kTakeSamplesPerSec = 22050;
inline constexpr WORD kTakeChannels = 2;
inline constexpr WORD kTakeBits = 16;
// Each of the two buffers holds a tenth of a second.
inline constexpr DWORD kTakeBufferFrames = kTakeSamplesPerSec / 10;

class Recorder {
public:
    Recorder() = default;
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    static PCMWAVEFORMAT TakeFormat();

    // Opens the first input device for a new, empty take of at most `limitBytes`; `window` is told
    // of each buffer that comes back. The input's error when it cannot open, MMSYSERR_NODRIVER
    // without a device.
    [[nodiscard]] MMRESULT Open(HWND window, size_t limitBytes);
    [[nodiscard]] bool IsOpen() const { return static_cast<bool>(m_in); }
    [[nodiscard]] MMRESULT Start();
    // The input holds; the buffer being filled comes back with what it got.
    void Pause();
    // Ends the input, stop before reset so the buffer being filled keeps what it got, and closes it.
    void Close();
    // Copies the buffers that came back into the take and, while the input is open and the take
    // has room, queues them again.
    void Collect();

    [[nodiscard]] bool Full() const { return m_take.data.size() >= m_limit; }
    [[nodiscard]] const WaveClip& Take() const { return m_take; }
    // The take, leaving this one empty.
    [[nodiscard]] WaveClip TakeAway();

private:
    static void OnInput(HDRVR, UINT message, DWORD_PTR instance, DWORD_PTR param1, DWORD_PTR);
    void Returned(LPWAVEHDR header);

    HWAVEIN m_in;
    HWND m_window;
    bool m_closing = false;
    size_t m_limit = 0;
    WaveClip m_take;
    std::array<std::vector<char>, 2> m_buffers;
    std::array<WAVEHDR, 2> m_headers {};
    // The buffers the input handed back and Collect has not taken yet, in their order.
    std::array<LPWAVEHDR, 2> m_returned {};
    size_t m_returnedCount = 0;
};

} // namespace fonotek
