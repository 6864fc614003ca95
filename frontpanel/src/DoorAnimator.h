#pragma once
// The doors of the CD, wave and MIDI panels: a window per door showing its closed picture, the wave
// and MIDI doors looping their frames while their engine plays, the CD door sliding open and shut
// with the tray. One memory DC and one window-less timer serve all three.

#include "platform/Gdi.h"
#include "platform/Messages.h"

#include <vector>

inline constexpr int kCdDoor = 0;
inline constexpr int kWaveDoor = 1;
inline constexpr int kMidiDoor = 2;
inline constexpr int kDoorCount = 3;
inline constexpr UINT kDoorTimerMs = 67;
inline constexpr const char* kDoorClassName = "QAnimWin";

enum class DoorState { kNone = 0, kShown = 1, kRunning = 2 };

class DoorAnimator {
public:
    explicit DoorAnimator(HINSTANCE instance);
    ~DoorAnimator();
    DoorAnimator(const DoorAnimator&) = delete;
    DoorAnimator& operator=(const DoorAnimator&) = delete;

    // True when the class is registered and the memory DC exists.
    BOOL RegisterClass(HINSTANCE instance);
    // Takes the caption font.
    BOOL Init();

    void CreateDoor(int door, HWND panel);
    void DestroyDoor(int door);
    // `open`: the CD door opens (else it closes); the others loop.
    void Start(int door, BOOL open);
    void Stop(int door);
    void SetCaption(LPCSTR text);

    void OnTimer();
    LRESULT WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

    DoorState State(int door) const { return m_doors[door].state; }
    int CurrentFrame(int door) const { return m_doors[door].current; }
    HWND Window(int door) const { return m_doors[door].window; }
    int RunningCount() const { return m_running; }
    UINT TimerId() const { return m_timer; }
    LPCSTR Caption() const { return m_caption; }

private:
    struct Door {
        HWND window;
        DoorState state = DoorState::kNone;
        int current = 0;
        HBITMAP closed;
        std::vector<HBITMAP> frames;
        int frameWidth = 0;
        int frameHeight = 0;
    };

    void LoadFrames(int door, int count);
    void DeleteFrames(int door, bool keepLast);
    void DrawFrame(int door);
    void DrawCdLabels(HWND panel);
    void DrawLabel(HDC dc, HWND control, POINT doorOrigin, bool dimmed);
    void Paint(HWND hwnd);

    HDC m_memory;
    HBITMAP m_initialBitmap;
    bool m_holdsDoor = false;
    HINSTANCE m_instance;
    HFONT m_captionFont;
    UINT m_timer = 0;
    int m_running = 0;
    BOOL m_cdOpening = FALSE;
    RECT m_captionRect {};
    char m_caption[14] = "";
    Door m_doors[kDoorCount];
};

// The shared timer's procedure (export 11) and the door windows' procedure (export 12).
void DoorTimerProc(HWND hwnd, UINT msg, UINT id, DWORD time);
LRESULT AnimWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
