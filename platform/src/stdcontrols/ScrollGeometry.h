#pragma once
// Where the parts of a scroll bar lie: the two arrows, square in the bar's thickness (shorter when
// the bar is too short for both), the track between them and the square thumb at the position's
// share of the track. A bar with an empty range, or too short, has no thumb.

#include "platform/Types.h"

#include <optional>

namespace platform::controls {

enum class ScrollPart { None, LineUp, PageUp, Thumb, PageDown, LineDown };

struct ScrollState {
    int minimum = 0;
    int maximum = 100;
    int position = 0;
    UINT disabledArrows = 0; // ESB_ flags
    // What the mouse holds while it tracks the bar, and where it drags the thumb (the thumb's
    // offset from the track's start).
    ScrollPart pressed = ScrollPart::None;
    std::optional<int> dragOffset;

    // Clamps the position into the range, which may run either way.
    void ClampPosition();
};

class ScrollGeometry {
public:
    ScrollGeometry(const RECT& bar, bool vertical, const ScrollState& state);

    [[nodiscard]] const RECT& LineUpArrow() const { return m_lineUp; }
    [[nodiscard]] const RECT& LineDownArrow() const { return m_lineDown; }
    [[nodiscard]] const RECT& Track() const { return m_track; }
    [[nodiscard]] const RECT& Thumb() const { return m_thumb; } // empty when there is none
    [[nodiscard]] bool Vertical() const { return m_vertical; }

    [[nodiscard]] ScrollPart HitTest(POINT point) const;
    // The coordinate along the bar.
    [[nodiscard]] int Along(POINT point) const { return m_vertical ? point.y : point.x; }
    // The position the thumb stands for when its start lies `offset` pixels into the track.
    [[nodiscard]] int PositionAtOffset(int offset) const;
    // How far the thumb's start can travel along the track.
    [[nodiscard]] int Travel() const;
    [[nodiscard]] int TrackStart() const { return m_vertical ? m_track.top : m_track.left; }
    [[nodiscard]] int ThumbStart() const { return m_vertical ? m_thumb.top : m_thumb.left; }

private:
    [[nodiscard]] RECT Span(int from, int to) const;

    RECT m_bar;
    bool m_vertical;
    ScrollState m_state;
    RECT m_lineUp {};
    RECT m_lineDown {};
    RECT m_track {};
    RECT m_thumb {};
    int m_thumbSize = 0;
};

} // namespace platform::controls
