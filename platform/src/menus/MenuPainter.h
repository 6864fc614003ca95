#pragma once
// Draws menus in the grey 3-D era's flat look: a menu bar in the frame, a pop-up in its window,
// the highlighted item inverted in the highlight colours, grayed items in the grey text colour,
// check marks and the arrows of items that open pop-ups.

#include "menus/Menu.h"
#include "menus/MenuLayout.h"
#include "platform/Gdi.h"

namespace platform {

class MenuPainter {
public:
    explicit MenuPainter(HDC dc) : m_dc(dc) { }

    void PaintBar(const Menu& menu, const RECT& bar);
    void PaintPopup(const Menu& menu, const RECT& client);

private:
    void Fill(const RECT& r, int colorIndex);
    void PaintLabel(const MenuItem& item, const RECT& r, int left, int acceleratorLeft);
    void PaintCheck(const RECT& r, COLORREF color);
    void PaintArrow(const RECT& r, COLORREF color);

    HDC m_dc;
};

} // namespace platform
