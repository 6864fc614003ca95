#pragma once
// The CD unit's engine: drives the CD device, turns the drive's mode into the transport's states,
// polls the drive once a second for the time and the track the play list follows, seeks 5 seconds
// a press of the wind buttons, and ejects with the Eject button, opening and closing the CD door
// with the tray.

#include "CdDevice.h"
#include "PlayerEngine.h"

#include <memory>

// The CD engine's states beside the RAKS_ codes of the slave protocol.
inline constexpr uint8_t RAKS_CDNOTREADY = 9; // door open, disc changed, or no device
inline constexpr uint8_t RAKS_CDWAITING = 10; // started, not yet polled
inline constexpr uint8_t RAKS_CDNODISC = 11; // tray closed without a readable disc
inline constexpr int kCdSeekSeconds = 5;
inline constexpr UINT kCdPollMs = 1000;
inline constexpr int IDC_EJECT = 785;

class CdEngine : public PlayerEngine {
public:
    explicit CdEngine(HINSTANCE instance);
    ~CdEngine() override;

    uint8_t Play() override;
    uint8_t Stop() override;
    uint8_t Pause() override;
    uint8_t Forward(WORD code) override;
    uint8_t Rewind(WORD code) override;
    uint8_t GetState() override;
    BOOL Start(HWND panel) override;
    BOOL Shutdown() override;
    LRESULT HandleMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT Edit() override { return 0; }
    uint8_t Record() override { return GetState(); }
    void SetTransport(Transport* transport) override { m_transport = transport; }
    // The text is the number of the track to play next; answers it.
    int Load(LPCSTR text) override;
    void AnimateDoorOpen() override;
    void AnimateDoorClose() override;
    BOOL StartsLocked() override { return 1; }

    // Made when the panel's play list starts, so the disc is read before the lists are filled.
    void OpenDevice();
    [[nodiscard]] CdDevice* Device() const { return m_device.get(); }
    void Poll();
    [[nodiscard]] int Track() const { return m_track; }
    [[nodiscard]] UINT TimerId() const { return m_timer; }

private:
    void StopTimer();
    uint8_t Wind(WORD code, bool forward);

    std::unique_ptr<CdDevice> m_device;
    int m_track = 1;
    UINT m_timer = 0;
    HINSTANCE m_instance;
};

// The poll timer's procedure: a poll of the CD engine.
void CdPollTimerProc(HWND hwnd, UINT msg, UINT id, DWORD time);
