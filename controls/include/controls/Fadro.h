#pragma once
// The interface of the control library FADRO as its clients see it: the class names, the control
// messages CM_ and notifications CN_ with their fixed numbers, the bevel flags and every style bit.
// One number means different things to different classes; a class ignores the numbers it does not
// list. Notifications arrive as WM_COMMAND, wParam = the control's id, lParam = MAKELONG(hwnd, code).

#include "platform/Gdi.h"
#include "platform/Messages.h"

#include <cstdint>

// The library as a module loaded by name.
inline constexpr char kFadroModule[] = "FADRO";

// Class names.
inline constexpr char kFrameClass[] = "3DFrame";
inline constexpr char kNumClass[] = "Num";
inline constexpr char kChkClass[] = "Chk";
inline constexpr char kSliClass[] = "Sli";
inline constexpr char kSliThumbClass[] = "SliThumb";
inline constexpr char kSwiClass[] = "Swi";
inline constexpr char kLedNumberClass[] = "LED NUMBER";
inline constexpr char kLedBmpClass[] = "LED BMP";
inline constexpr char kBitmapSliderClass[] = "Bitmap Slider";
inline constexpr char kSlbThumbClass[] = "SlbThumb";
inline constexpr char kBitmapButtonClass[] = "Bitmap Button";
inline constexpr char kEmbossClass[] = "Emboss";
inline constexpr char kKnobClass[] = "Knob";

// Control messages.
inline constexpr UINT CM_GETSTATE = WM_USER + 0;
inline constexpr UINT CM_SETDIGITS = WM_USER + 1;
inline constexpr UINT CM_SETBITMAP = WM_USER + 1;
inline constexpr UINT CM_SETPOS = WM_USER + 1;
inline constexpr UINT CM_SETSTATE = WM_USER + 1;
inline constexpr UINT CM_SETLIGHT = WM_USER + 2;
inline constexpr UINT CM_GETPOS = WM_USER + 2;
inline constexpr UINT CM_PRESS = WM_USER + 3;
inline constexpr UINT CM_SETCHKFACE = WM_USER + 3;
inline constexpr UINT CM_SETTHUMBFONT = WM_USER + 3;
inline constexpr UINT CM_SETDEFAULT = WM_USER + 4;
inline constexpr UINT CM_GETTHUMBFONT = WM_USER + 4;
inline constexpr UINT CM_SETRANGE = WM_USER + 5;
inline constexpr UINT CM_GETRANGE = WM_USER + 6;
inline constexpr UINT CM_SETTHUMBMARK = WM_USER + 7;
inline constexpr UINT CM_GETVALUE = WM_USER + 7;
inline constexpr UINT CM_GETTHUMBMARK = WM_USER + 8;
inline constexpr UINT CM_MOVEMIN = WM_USER + 9;
inline constexpr UINT CM_MOVEPREV = WM_USER + 10;
inline constexpr UINT CM_MOVENEXT = WM_USER + 11;
inline constexpr UINT CM_PAGEPREV = WM_USER + 12;
inline constexpr UINT CM_PAGENEXT = WM_USER + 13;
inline constexpr UINT CM_MOVEMAX = WM_USER + 14;
inline constexpr UINT CM_SETVALUE = WM_USER + 14;
inline constexpr UINT CM_SETTRACK = WM_USER + 15;
inline constexpr UINT CM_GETTRACK = WM_USER + 16;
inline constexpr UINT CM_SETTHUMBFOCUS = WM_USER + 17;
inline constexpr UINT CM_SETLATCH = WM_USER + 17;
inline constexpr UINT CM_GETTHUMBFOCUS = WM_USER + 18;
inline constexpr UINT CM_GETLATCH = WM_USER + 18;
inline constexpr UINT CM_SETOWNER = WM_USER + 19;
inline constexpr UINT CM_GETOWNER = WM_USER + 20;
inline constexpr UINT CM_SETMIN = WM_USER + 30;
inline constexpr UINT CM_SETMAX = WM_USER + 31;
inline constexpr UINT CM_SETPAGE = WM_USER + 32;
inline constexpr UINT CM_SETKNOBLOOK = WM_USER + 51;
inline constexpr UINT CM_SETKNOBRANGE = WM_USER + 52;
inline constexpr UINT CM_GETKNOBRANGE = WM_USER + 53;
inline constexpr UINT CM_SETKNOBVALUE = WM_USER + 54;
inline constexpr UINT CM_GETKNOBVALUE = WM_USER + 55;
inline constexpr UINT CM_SETTEXTCOLOR = WM_USER + 150;
inline constexpr UINT CM_SETHIGHLIGHTCOLOR = WM_USER + 151;
inline constexpr UINT CM_SETSHADOWCOLOR = WM_USER + 152;
inline constexpr UINT CM_SETFACECOLOR = WM_USER + 153;

// Notification codes.
inline constexpr WORD CN_CLICKED = 0;
inline constexpr WORD CN_PRESSED = 1;
inline constexpr WORD CN_MOVEDMIN = 1;
inline constexpr WORD CN_VALUECHANGED = 1;
inline constexpr WORD CN_DBLPRESSED = 2;
inline constexpr WORD CN_MOVEDMAX = 2;
inline constexpr WORD CN_REPEAT = 3;
inline constexpr WORD CN_MOVEDPREV = 3;
inline constexpr WORD CN_RELEASED = 4;
inline constexpr WORD CN_MOVEDNEXT = 4;
inline constexpr WORD CN_SHIFTRELEASED = 5;
inline constexpr WORD CN_PAGEDPREV = 5;
inline constexpr WORD CN_CTRLRELEASED = 6;
inline constexpr WORD CN_PAGEDNEXT = 6;
inline constexpr WORD CN_POINTEROUT = 7;
inline constexpr WORD CN_THUMBGRAB = 7;
inline constexpr WORD CN_POINTERIN = 8;
inline constexpr WORD CN_THUMBMOVE = 8;
inline constexpr WORD CN_THUMBRELEASE = 9;
inline constexpr WORD CN_WRAPPED = 11;
inline constexpr WORD CN_KNOBCHANGED = 0x33;
inline constexpr WORD CN_KNOBGRAB = 0x34;
inline constexpr WORD CN_KNOBRELEASE = 0x35;
inline constexpr WORD CN_KNOBWRAPPED = 0x36;

// Bevel flags of the frame painters (also the low style bits of "3DFrame", "Num" and "Chk").
inline constexpr WORD FRF_OUTLINE = 0x0001;
inline constexpr WORD FRF_RAISED = 0x0002;
inline constexpr WORD FRF_DOUBLE = 0x0004;
inline constexpr WORD FRF_THIN = 0x0008;
inline constexpr WORD FRF_SKIPOUTLINE = 0x1000; // 0x0100 acts the same
inline constexpr WORD FRF_DOUBLEOUTLINE = 0x2000;
inline constexpr WORD FRF_NOOUTER = 0x4000;

// As a dark bevel colour or a background colour: the DK_SHAD pattern instead of a solid colour.
inline constexpr COLORREF CLR_SHADEPATTERN = 0x00404040;

// "3DFrame"
inline constexpr WORD FRS_CENTER = 0x0010;
inline constexpr WORD FRS_RIGHT = 0x0020;
inline constexpr WORD FRS_TOP = 0x0040;
inline constexpr WORD FRS_BOTTOM = 0x0080;
inline constexpr WORD FRS_REDLED = 0x0100;
inline constexpr WORD FRS_OPAQUE = 0x0200;
inline constexpr WORD FRS_GREENLED = 0x1000;
inline constexpr WORD FRS_EMBOSS = 0x8000;

// "Bitmap Button"
inline constexpr WORD PBNS_LEFTEDGE = 0x0001;
inline constexpr WORD PBNS_THINSTRIPS = 0x0002;
inline constexpr WORD PBNS_FLATTEXT = 0x0004;
inline constexpr WORD PBNS_GREENLAMP = 0x0010;
inline constexpr WORD PBNS_REDLAMP = 0x0020;
inline constexpr WORD PBNS_BLUELAMP = 0x0040;
inline constexpr WORD PBNS_INVERT = 0x0080;
inline constexpr WORD PBNS_FOCUSABLE = 0x0100;
inline constexpr WORD PBNS_NODEFFRAME = 0x0200;
inline constexpr WORD PBNS_KEEPBITMAP = 0x0400;
inline constexpr WORD PBNS_DEFAULT = 0x1000;
inline constexpr WORD PBNS_OUTERFRAME = 0x2000;
inline constexpr WORD PBNS_ONENOTIFY = 0x4000;

// "Bitmap Slider"
inline constexpr WORD SLBS_VERTICAL = 0x0001;
inline constexpr WORD SLBS_SMALL = 0x0002;

// "Sli"
inline constexpr WORD SLIS_VERTICAL = 0x0001;
inline constexpr WORD SLIS_RAILS = 0x0002;
inline constexpr WORD SLIS_FOCUSONCLICK = 0x0008;
inline constexpr WORD SLIS_THUMBWIDE = 0x0010;
inline constexpr WORD SLIS_THUMBSQUARE = 0x0020;
inline constexpr WORD SLIS_ONEBAR = 0x0100;
inline constexpr WORD SLIS_TWOBARS = 0x0200;
inline constexpr WORD SLIS_SMALLENDS = 0x1000;
inline constexpr WORD SLIS_LARGEENDS = 0x2000;
inline constexpr WORD SLIS_FRAME = 0x4000;
inline constexpr WORD SLIS_BLUELINE = 0x8000;

// "Num" (bits 0x0001 to 0x0008, 0x2000 and 0x4000 are bevel flags)
inline constexpr WORD NUMS_THINFRAME = 0x0008;
inline constexpr WORD NUMS_SPIN = 0x0010;
inline constexpr WORD NUMS_OWNERDRAW = 0x0020;
inline constexpr WORD NUMS_WRAP = 0x0040;
inline constexpr WORD NUMS_TEXTATMIN = 0x0080;
inline constexpr WORD NUMS_TIME = 0x0100;
inline constexpr WORD NUMS_HUNDREDTHS = 0x0200;
inline constexpr WORD NUMS_NOTIFYALL = 0x0400;
inline constexpr WORD NUMS_CENTER = 0x0800;
inline constexpr WORD NUMS_LED = 0x1000;
inline constexpr WORD NUMS_NOFRAME = 0x8000;
// The control type of a "Num" drawn by its parent (WM_DRAWITEM).
inline constexpr UINT ODT_NUM = 0xFFFA;

// "Knob"
inline constexpr WORD KNBS_RED = 0x0001;
inline constexpr WORD KNBS_GREEN = 0x0002;
inline constexpr WORD KNBS_BLUE = 0x0003;
inline constexpr WORD KNBS_NOTIFYEND = 0x0004;
inline constexpr WORD KNBS_DOT = 0x0008;
inline constexpr WORD KNBS_FOCUSABLE = 0x0010;
inline constexpr WORD KNBS_WRAP = 0x0020;

// The argument of CM_SETKNOBLOOK; wParam must be its size.
#pragma pack(push, 1)
struct KnobLook {
    WORD knobBitmap; // HBITMAP value, 0 = the library's knob
    WORD dotBitmap; // HBITMAP value, 0 = the library's dot
    int16_t centreX;
    int16_t centreY;
    int16_t radius;
};
#pragma pack(pop)
static_assert(sizeof(KnobLook) == 10);

// "Chk"
inline constexpr WORD CHKS_RED = 0x0001;
inline constexpr WORD CHKS_BLUE = 0x0002;
inline constexpr WORD CHKS_NOLAMP = 0x0004;
inline constexpr WORD CHKS_OUTLINE = 0x0010;
inline constexpr WORD CHKS_THIN = 0x0020;
inline constexpr WORD CHKS_MOMENTARY = 0x0080;
inline constexpr WORD CHKS_CENTER = 0x4000;
inline constexpr WORD CHKS_EMBOSS = 0x8000;

// "Swi"
inline constexpr WORD SWIS_RED = 0x0001;
inline constexpr WORD SWIS_GREEN = 0x0002;
inline constexpr WORD SWIS_TEXTLEFT = 0x0010;
inline constexpr WORD SWIS_EMBOSS = 0x8000;

// "LED NUMBER"
inline constexpr WORD LENS_ONEDIGIT = 0x0001;
inline constexpr WORD LENS_RED = 0x0002;

// "LED BMP"
inline constexpr WORD LEBS_RED = 0x0001;
inline constexpr WORD LEBS_OFFPATTERN = 0x0100;

// "Emboss"
inline constexpr WORD EMBS_LEFT = 0x0001;
inline constexpr WORD EMBS_RIGHT = 0x0002;
inline constexpr WORD EMBS_FLAT = 0x0010;
