#pragma once
// The sequencer's sixteen-channel console, class "RakKesmoCls": one strip per MIDI channel of its
// output port with an Info button, an activity meter, Solo, Mute and Rec, the patch, a volume slider
// and the name of the channel's track. The strips edit the song through the track table and follow
// every song notice; while the transport runs the meters show what each channel played.
//
// Window code only.

#include "sequencer/app/ChannelActivity.h"
#include "sequencer/app/mixer/MeterBar.h"

#include "rack/WindowObject.h"

#include <array>
#include <cstdint>
#include <memory>

class TrackNameTip;
class VuControl;
struct SongChange;

inline constexpr UINT IDS_MIXER_CLASS = 11309;
inline constexpr int kMixerStrips = 16;
inline constexpr int kStripPitch = 32;
inline constexpr int kCaptionColumnWidth = 80;
inline constexpr int kMixerHeight = 285;

// The kinds of a strip's controls: control id = (strip + 1) * 16 + kind.
enum StripKind : int {
    kKindInfo = 0,
    kKindMeter = 1,
    kKindSolo = 2,
    kKindMute = 3,
    kKindRec = 4,
    kKindPatch = 5,
    kKindVolume = 6,
    kKindName = 7,
};
inline constexpr int kStripControls = 7;

[[nodiscard]] constexpr WORD StripControlId(int strip, int kind)
{
    return static_cast<WORD>((strip + 1) * 16 + kind);
}

struct ChannelStrip {
    std::array<HWND, kStripControls> controls; // by kind, Info to volume
    int16_t track = -1;
};

// The two pens of the mixer's bevels, for one painting.
struct MixerPens {
    MixerPens();
    ~MixerPens();
    MixerPens(const MixerPens&) = delete;
    MixerPens& operator=(const MixerPens&) = delete;
    HPEN highlight;
    HPEN shadow;
};

class MixerWindow : public ObjectWindow {
public:
    MixerWindow();
    ~MixerWindow() override;

    // A window of class "RakKesmoCls"; 0 when the class name cannot be loaded.
    HWND CreateWindowEx(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width, int height,
        HWND parent, HMENU menuOrId, void* param, DWORD exStyle) override;
    LRESULT WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;

    [[nodiscard]] uint16_t Port() const { return m_port; }
    [[nodiscard]] const ChannelStrip& Strip(int index) const { return m_strips[index]; }
    [[nodiscard]] const VuControl& Meter(int index) const { return *m_meters[index]; }
    [[nodiscard]] const TrackNameTip* NameTip() const { return m_tip.get(); }

    // The name cell of a strip, in client coordinates.
    [[nodiscard]] static RECT NameCell(int strip);

private:
    bool CreateStrips(HWND hwnd);
    bool LoadMeterBitmaps();
    void EnableMeters();
    void OnStripCommand(HWND hwnd, WPARAM id, WORD code);
    int16_t AssignStripTrack(int strip);
    // Runs one strip command; false when it gave up. `created` tells whether the strip got a track.
    bool RunStripCommand(int strip, int kind, WORD code, bool& created);
    void SelectPort(HWND hwnd, uint16_t port);
    void OnSongChanged(HWND hwnd, const SongChange& change);
    void RefreshStrip(int strip);
    void RefreshPatch(int strip);
    void RefreshVolume(int strip);
    void RefreshSwitches(int strip);
    void UpdateActivity(WPARAM code);
    void ResetMeters();
    void RunInfoDialog(int strip);

    // Painting and the point help (MixerPaint.cpp).
    void Paint(HWND hwnd);
    void PaintStrip(HDC dc, const MixerPens& pens, int strip, const RECT& area);
    void PaintCaptions(HDC dc, const MixerPens& pens);
    bool ShowPointHelp(HWND hwnd, POINT point);

    uint16_t m_busy = 0;
    uint16_t m_port = 0;
    std::unique_ptr<TrackNameTip> m_tip;
    std::array<ChannelStrip, kMixerStrips> m_strips;
    std::array<std::unique_ptr<VuControl>, kMixerStrips> m_meters;
    ActivityCounter m_activity;
    uint16_t m_stripCount = 0;
    std::array<HBITMAP, kVuBitmapCount> m_meterBitmaps {};
};

// Registers "RakKesmoCls" and the meter's class for the program.
BOOL RegisterMixerClasses();

// Makes the mixer window between the panes of the main window when there is none and sends it an
// everything notice; false when it cannot be made.
bool OpenMixerWindow(HWND mainWindow);
// Destroys the mixer window and frees its object.
void CloseMixerWindow();
// The mixer's window, 0 while there is none.
[[nodiscard]] HWND MixerHandle();
