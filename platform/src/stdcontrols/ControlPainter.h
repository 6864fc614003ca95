#pragma once
// The pieces the controls are drawn from, in the grey 3-D look of the system colours: filled and
// framed rectangles, bevels, the push-button face, arrows, check boxes and radio buttons.

#include "platform/Types.h"

namespace platform::controls {

class ControlPainter {
public:
    enum class Direction { Up, Down, Left, Right };

    static void Fill(HDC dc, const RECT& r, int colorIndex);
    static void FillBrush(HDC dc, const RECT& r, HBRUSH brush);
    // A line of one pixel along the inside of the rectangle's edge.
    static void Frame(HDC dc, const RECT& r, int colorIndex);
    // `width` pixels along the top and left in one colour and along the bottom and right in the other.
    static void Edges(HDC dc, const RECT& r, int topLeftColor, int bottomRightColor, int width);
    // The black outline with its corners left out (twice as thick for the default button) and the
    // bevel inside it; returns the face inside, where the caption goes.
    static RECT PushButtonFrame(HDC dc, const RECT& r, bool pushed, bool isDefault);
    // A raised box with a black outline, as the arrows and the thumb of a scroll bar; returns its face.
    static RECT RaisedBox(HDC dc, const RECT& r, bool pushed);
    // A solid triangle centred in the box.
    static void Arrow(HDC dc, const RECT& box, Direction direction, int colorIndex);
    // `state`: 0 empty, 1 crossed, 2 greyed (three-state).
    static void CheckBox(HDC dc, const RECT& box, UINT state, bool pushed);
    static void RadioButton(HDC dc, const RECT& box, bool checked, bool pushed);
    [[nodiscard]] static RECT Inset(const RECT& r, int d) { return RECT { r.left + d, r.top + d, r.right - d, r.bottom - d }; }
};

} // namespace platform::controls
