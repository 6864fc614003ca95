/*
 * Numbers the values that two lookups take: GetSystemMetrics for measurements and GetSysColor for
 * colours, which SetSysColors can change. Both index sets start at 0 and are plain int, so the
 * compiler accepts one in place of the other: 5 is SM_CXBORDER to one lookup and COLOR_WINDOW to
 * the other. SetSysColors reads two parallel arrays, so entry i of the colours belongs to entry i
 * of the indexes.
 */
#pragma once
// System metrics and system colours, with the original's defaults for its 96-dpi displays. The
// screen is 800x600 unless the display is set to another size.

#include "platform/Types.h"

using COLORREF = DWORD;

constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
constexpr int SM_CXVSCROLL = 2;
constexpr int SM_CYHSCROLL = 3;
constexpr int SM_CYCAPTION = 4;
constexpr int SM_CXBORDER = 5;
constexpr int SM_CYBORDER = 6;
constexpr int SM_CXDLGFRAME = 7;
constexpr int SM_CYDLGFRAME = 8;
constexpr int SM_CYVTHUMB = 9;
constexpr int SM_CXHTHUMB = 10;
constexpr int SM_CXICON = 11;
constexpr int SM_CYICON = 12;
constexpr int SM_CXCURSOR = 13;
constexpr int SM_CYCURSOR = 14;
constexpr int SM_CYMENU = 15;
constexpr int SM_CXFULLSCREEN = 16;
constexpr int SM_CYFULLSCREEN = 17;
constexpr int SM_CYKANJIWINDOW = 18;
constexpr int SM_MOUSEPRESENT = 19;
constexpr int SM_CYVSCROLL = 20;
constexpr int SM_CXHSCROLL = 21;
constexpr int SM_DEBUG = 22;
constexpr int SM_SWAPBUTTON = 23;
constexpr int SM_RESERVED1 = 24;
constexpr int SM_RESERVED2 = 25;
constexpr int SM_RESERVED3 = 26;
constexpr int SM_RESERVED4 = 27;
constexpr int SM_CXMIN = 28;
constexpr int SM_CYMIN = 29;
constexpr int SM_CXSIZE = 30;
constexpr int SM_CYSIZE = 31;
constexpr int SM_CXFRAME = 32;
constexpr int SM_CYFRAME = 33;
constexpr int SM_CXMINTRACK = 34;
constexpr int SM_CYMINTRACK = 35;
constexpr int SM_CXDOUBLECLK = 36;
constexpr int SM_CYDOUBLECLK = 37;
constexpr int SM_CXICONSPACING = 38;
constexpr int SM_CYICONSPACING = 39;
constexpr int SM_MENUDROPALIGNMENT = 40;
constexpr int SM_PENWINDOWS = 41;
constexpr int SM_DBCSENABLED = 42;
constexpr int SM_CMOUSEBUTTONS = 43;
// One past the last index, 43, so a loop over the metrics stops before it.
constexpr int SM_CMETRICS = 44;

constexpr int COLOR_SCROLLBAR = 0;
constexpr int COLOR_BACKGROUND = 1;
constexpr int COLOR_ACTIVECAPTION = 2;
constexpr int COLOR_INACTIVECAPTION = 3;
constexpr int COLOR_MENU = 4;
constexpr int COLOR_WINDOW = 5;
constexpr int COLOR_WINDOWFRAME = 6;
constexpr int COLOR_MENUTEXT = 7;
constexpr int COLOR_WINDOWTEXT = 8;
constexpr int COLOR_CAPTIONTEXT = 9;
constexpr int COLOR_ACTIVEBORDER = 10;
constexpr int COLOR_INACTIVEBORDER = 11;
constexpr int COLOR_APPWORKSPACE = 12;
constexpr int COLOR_HIGHLIGHT = 13;
constexpr int COLOR_HIGHLIGHTTEXT = 14;
constexpr int COLOR_BTNFACE = 15;
constexpr int COLOR_BTNSHADOW = 16;
constexpr int COLOR_GRAYTEXT = 17;
constexpr int COLOR_BTNTEXT = 18;
constexpr int COLOR_INACTIVECAPTIONTEXT = 19;
constexpr int COLOR_BTNHIGHLIGHT = 20;
// The last index itself, 20, not a count: a table of all the colours needs COLOR_ENDCOLORS + 1 =
// 21 entries.
constexpr int COLOR_ENDCOLORS = COLOR_BTNHIGHLIGHT;

int GetSystemMetrics(int index); // 0 for an unknown index
// Black is 0 too, so the result alone does not tell black from an unknown index.
COLORREF GetSysColor(int index); // 0 for an unknown index
// Changes system colours, then sends WM_SYSCOLORCHANGE to every top-level window and repaints
// everything.
void SetSysColors(int count, const int* indexes, const COLORREF* colors);
