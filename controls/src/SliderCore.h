#pragma once
// The machine both sliders share: a track window that steps, pages and repeats with the mouse and
// keys, and a sibling thumb window that owns the range and the position and is dragged. Each slider
// kind supplies its geometry, its painting and its thumb's shape.

#include "ColourMessages.h"
#include "LibraryState.h"

namespace fadro {

struct SliderData {
    HWND thumb;
    WORD mode; // kIdle..kMaxZone, plus kInsideZone
    WORD delay;
    RECT minZone;
    RECT track;
    RECT maxZone;
    ControlColours colours;
};

struct ThumbData {
    HWND owner;
    int16_t min;
    int16_t max;
    int16_t pos;
    RECT track; // in the parent's client coordinates
    HFONT font; // "SliThumb" only
    WORD flags; // kOwnsFont, kDragging, kFocusLook, kMark
    int16_t grab;
};

inline constexpr WORD kOwnsFont = 0x0001;
inline constexpr WORD kDragging = 0x0002;
inline constexpr WORD kFocusLook = 0x0004;
inline constexpr WORD kMark = 0x0008;

struct SliderKind {
    ControlClass sliderClass;
    ControlClass thumbClass;
    const char* thumbClassName;
    bool keypad; // keypad keys step too
    bool clickFocus; // SLIS_FOCUSONCLICK applies
    // Zones, track and the thumb's track (in the slider's client coordinates) for a client size.
    void (*geometry)(HWND slider, SliderData& data, int width, int height, RECT& thumbTrack);
    void (*paint)(HWND slider, HDC dc, const SliderData& data);
    // The thumb's rectangle in the parent for its track and position.
    RECT (*thumbRect)(HWND thumb, const ThumbData& data);
    void (*paintThumb)(HWND thumb, HDC dc, const ThumbData& data);
    // After CM_SETTRACK placed the thumb ("SliThumb" makes its font).
    void (*trackSet)(HWND thumb, ThumbData& data);
    // WM_ERASEBKGND of the thumb.
    LRESULT (*eraseThumb)(HWND thumb, HDC dc, const ThumbData& data);
    // Creation and destruction beyond the shared part (pictures, thumb window).
    bool (*createThumb)(HWND slider, SliderData& data);
    void (*destroyed)(HWND slider);
};

LRESULT SliderProc(const SliderKind& kind, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT ThumbProc(const SliderKind& kind, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

bool IsVertical(HWND hwnd);
// The owner slider's state, for a thumb.
const SliderData* OwnerOf(const ThumbData& thumb);
// Start along the track for a thumb `length` long at the position: 32-bit product, truncated.
int ThumbStart(const ThumbData& data, int trackStart, int trackLength, int length);

} // namespace fadro
