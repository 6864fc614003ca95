/*
 * Draws in layers: the arrow boxes, then the track with its outline, then the thumb on top.
 * ScrollGeometry decides where each part lies and ScrollState how it looks; neither is changed.
 * Parts with an empty rectangle are skipped, which is how a bar without a thumb is drawn.
 */
#include "stdcontrols/ScrollBarPainter.h"

#include "stdcontrols/ControlPainter.h"
#include "platform/Controls.h"
#include "platform/Rects.h"
#include "platform/SystemMetrics.h"

namespace platform::controls {

void ScrollBarPainter::Paint(HDC dc, const ScrollGeometry& geometry, const ScrollState& state, HBRUSH trackBrush, bool enabled)
{
    using Direction = ControlPainter::Direction;
    const bool vertical = geometry.Vertical();
    // A disabled bar or an empty range greys both arrows, whereas the state's disabledArrows bits
    // can grey one of them.
    const bool scrollable = enabled && state.minimum != state.maximum;
    struct ArrowBox {
        const RECT& box;
        ScrollPart part;
        Direction direction;
        UINT disabledFlag;
    };
    const ArrowBox arrows[] = {
        { geometry.LineUpArrow(), ScrollPart::LineUp, vertical ? Direction::Up : Direction::Left, ESB_DISABLE_LTUP },
        { geometry.LineDownArrow(), ScrollPart::LineDown, vertical ? Direction::Down : Direction::Right, ESB_DISABLE_RTDN },
    };
    for (const ArrowBox& arrow : arrows) {
        if (IsRectEmpty(&arrow.box))
            continue;
        bool pressed = state.pressed == arrow.part;
        RECT face = ControlPainter::RaisedBox(dc, arrow.box, pressed);
        bool live = scrollable && !(state.disabledArrows & arrow.disabledFlag);
        ControlPainter::Arrow(dc, face, arrow.direction, live ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
    }
    RECT track = geometry.Track();
    if (IsRectEmpty(&track))
        return;
    // The fill has to come before the lines because it covers the whole track, edges included. For
    // a vertical track from 0 to 16 the lines take columns 0 and 15.
    ControlPainter::FillBrush(dc, track, trackBrush);
    // The track's long sides carry the outline the arrow boxes start.
    if (vertical) {
        ControlPainter::Fill(dc, RECT { track.left, track.top, track.left + 1, track.bottom }, COLOR_WINDOWFRAME);
        ControlPainter::Fill(dc, RECT { track.right - 1, track.top, track.right, track.bottom }, COLOR_WINDOWFRAME);
    } else {
        ControlPainter::Fill(dc, RECT { track.left, track.top, track.right, track.top + 1 }, COLOR_WINDOWFRAME);
        ControlPainter::Fill(dc, RECT { track.left, track.bottom - 1, track.right, track.bottom }, COLOR_WINDOWFRAME);
    }
    const RECT& thumb = geometry.Thumb();
    if (!IsRectEmpty(&thumb))
        ControlPainter::RaisedBox(dc, thumb, false);
}

} // namespace platform::controls
