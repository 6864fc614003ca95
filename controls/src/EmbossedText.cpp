/*
 * Draws a window's text in one pass or, for the embossed and engraved looks, in two passes one
 * pixel apart, the highlight first so that the text proper covers it.
 */
#include "EmbossedText.h"

#include "LibraryState.h"

#include "platform/Text.h"

namespace fadro {

namespace {

    constexpr int kTextChars = 100;

} // namespace

void DrawControlText(HWND hwnd, HDC dc, RECT r, UINT format, HFONT font, const ControlColours& colours, TextLook look)
{
    char text[kTextChars] = "";
    GetWindowText(hwnd, text, kTextChars);
    const HFONT oldFont = SelectObject(dc, FontFor(font));
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    const COLORREF oldText = GetTextColor(dc);
    if (look == TextLook::Engraved) {
        RECT below = r;
        OffsetRect(&below, 1, 1);
        SetTextColor(dc, colours.highlight);
        DrawText(dc, text, -1, &below, format);
        SetTextColor(dc, colours.shadow);
        DrawText(dc, text, -1, &r, format);
    } else {
        if (look == TextLook::Embossed) {
            SetTextColor(dc, colours.highlight);
            DrawText(dc, text, -1, &r, format);
            // Here the text proper moves and the highlight stays at the caller's place; engraved
            // does the reverse. `r` is a copy, so the caller's rectangle keeps its values.
            OffsetRect(&r, 1, 1);
        }
        SetTextColor(dc, colours.text);
        DrawText(dc, text, -1, &r, format);
    }
    SetTextColor(dc, oldText);
    SetBkMode(dc, oldMode);
    SelectObject(dc, oldFont);
}

} // namespace fadro
