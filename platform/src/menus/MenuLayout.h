#pragma once
// Where a menu's items lie: side by side in a menu bar, one under another in a pop-up. Measured
// with the system font; rectangles are relative to the bar's or the pop-up's origin as given.

#include "menus/Menu.h"

#include <vector>

namespace platform {

class MenuLayout {
public:
    // The items of a bar placed from the bar rectangle's top left; the help item to the right.
    static MenuLayout Bar(const Menu& menu, const RECT& bar);
    // The items of a pop-up in its client area, with the pop-up's whole size (border included).
    static MenuLayout Popup(const Menu& menu);

    [[nodiscard]] const RECT& ItemRect(size_t index) const { return m_items[index]; }
    [[nodiscard]] size_t Count() const { return m_items.size(); }
    [[nodiscard]] int Width() const { return m_width; }
    [[nodiscard]] int Height() const { return m_height; }
    // Where the accelerator text starts in a pop-up, from the item's left.
    [[nodiscard]] int AcceleratorColumn() const { return m_acceleratorColumn; }
    // The item at a point, -1 for none.
    [[nodiscard]] int ItemAt(POINT point) const;

    static constexpr int kCheckWidth = 16; // room left of a pop-up item for its check mark
    static constexpr int kBorder = 1;
    static constexpr int kBarPadding = 7; // on each side of a bar item's text

private:
    std::vector<RECT> m_items;
    int m_width = 0;
    int m_height = 0;
    int m_acceleratorColumn = 0;
};

} // namespace platform
