#pragma once
// The window text as the button and the label draw it: embossed (a highlight copy up and left of
// the text), flat, or engraved when disabled (a highlight copy right and down, the text in shadow).

#include "ColourMessages.h"

namespace fadro {

enum class TextLook { Embossed, Flat, Engraved };

// The window's text (at most 99 characters) in `r` with `format`, in the font, transparent; the DC's
// font, mode and text colour are restored.
void DrawControlText(HWND hwnd, HDC dc, RECT r, UINT format, HFONT font, const ControlColours& colours, TextLook look);

} // namespace fadro
