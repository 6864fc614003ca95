#pragma once
// What the library keeps for all its controls at once: the colour flag, the instance each class was
// registered under, the default font and the shade pattern with their users, the screen height, and
// the remembered value and last key that "Num" and "Knob" share. Each class keeps its own pictures
// and interaction state beside its code.

#include "platform/Gdi.h"
#include "platform/Input.h"
#include "platform/Messages.h"
#include "platform/Painting.h"
#include "platform/Rects.h"
#include "platform/Windows.h"

namespace fadro {

enum class ControlClass {
    Frame,
    Num,
    Chk,
    Sli,
    SliThumb,
    Swi,
    LedNumber,
    LedBmp,
    BitmapSlider,
    SlbThumb,
    BitmapButton,
    Emboss,
    Knob,
    Count
};

struct LibraryState {
    bool colour = true;
    HINSTANCE instance[static_cast<int>(ControlClass::Count)] {};
    HFONT defaultFont;
    int defaultFontUsers = 0;
    HBRUSH shadeBrush;
    int shadeHolders = 0;
    int screenHeight = 0;
    LONG rememberedValue = 0;
    WORD lastKey = 0;
};

LibraryState& Library();
// A fresh load starts from a clean state, as a library's data segment does.
void ResetLibrary();

// The module instance a class's resources come from.
HINSTANCE InstanceOf(ControlClass cls);

// The default "Helv" font of the font-using classes: made at the first paint that needs it, deleted
// when its last user goes.
HFONT DefaultFont();
void JoinDefaultFont();
void LeaveDefaultFont();
// WM_SETFONT and WM_GETFONT of the font-using classes over the control's own font slot: a control
// with a font of its own is no user of the default one.
LRESULT SetControlFont(HWND hwnd, HFONT& own, WPARAM wParam, LPARAM lParam, bool erase);
// The control's font, or the default one.
HFONT FontFor(HFONT own);

// The pattern brush made from DK_SHAD, kept while a "3DFrame" holds it.
void HoldShadeBrush();
void ReleaseShadeBrush();
// A brush of `colour` or, for CLR_SHADEPATTERN, of the shade pattern; `owned` says whether the caller
// deletes it. Null when none can be made.
HBRUSH ColourBrush(COLORREF colour, bool& owned);

// The low word of the window style, and its update.
WORD StyleOf(HWND hwnd);
void SetStyleBits(HWND hwnd, WORD bits, bool on);

// Each component halved: the disabled text colour.
COLORREF Halved(COLORREF colour);

// Moves the window so that its position in the parent and its size are even, rounding toward zero.
void SnapToEven(HWND hwnd);

// CM_SETTEXTCOLOR of "LED NUMBER" and "LED BMP": exactly red sets, exactly green clears the red
// style bit; any other colour changes nothing. Always 1.
LRESULT SetLedColour(HWND hwnd, WORD redBit, WPARAM wParam, LPARAM lParam);

// FADRO.INI [FADRO] NOEMBOSS.
bool NoEmboss();

// WM_COMMAND to the parent, sent or posted.
void SendNotify(HWND control, WORD code);
void PostNotify(HWND control, WORD code);
void SendNotifyAs(HWND parent, HWND control, WORD code);

} // namespace fadro
