/*
 * Draws a menu bar or a pop-up into the painter's DC. Both start from a plain background, build a
 * MenuLayout for the item places and draw rows through PaintLabel, which picks colours from the
 * item's state. The two differ in the accelerator column they pass: a bar passes 0, which turns
 * off accelerator text and arrows.
 */
#include "menus/MenuPainter.h"

#include "platform/Gdi.h"
#include "platform/Styles.h"
#include "platform/SystemMetrics.h"
#include "platform/Text.h"

#include <string>

namespace platform {

namespace {

bool Highlighted(const MenuItem& item) { return (item.flags & MF_HILITE) != 0; }

} // namespace

void MenuPainter::Fill(const RECT& r, int colorIndex)
{
    HBRUSH brush = CreateSolidBrush(GetSysColor(colorIndex));
    FillRect(m_dc, &r, brush);
    DeleteObject(brush);
}

void MenuPainter::PaintLabel(const MenuItem& item, const RECT& r, int left, int acceleratorLeft)
{
    bool lit = Highlighted(item);
    Fill(r, lit ? COLOR_HIGHLIGHT : COLOR_MENU);
    // Disabled wins over highlighted, so a lit disabled item has gray text on the highlight
    // background.
    COLORREF color = GetSysColor(!item.Enabled() ? COLOR_GRAYTEXT : lit ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
    SetTextColor(m_dc, color);
    SetBkMode(m_dc, TRANSPARENT);
    size_t tab = item.text.find('\t');
    // Without a tab this is the whole text. The "&" marks stay in because DrawText turns them into
    // underlines.
    std::string label = item.text.substr(0, tab);
    RECT text { r.left + left, r.top, r.right, r.bottom };
    DrawText(m_dc, label.c_str(), static_cast<int>(label.size()), &text, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    if (tab != std::string::npos && acceleratorLeft > 0) {
        std::string accelerator = item.text.substr(tab + 1);
        RECT right { r.left + acceleratorLeft, r.top, r.right, r.bottom };
        // DT_NOPREFIX makes an "&" in the accelerator text show as it is.
        DrawText(m_dc, accelerator.c_str(), static_cast<int>(accelerator.size()), &right,
            DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
    }
    if (item.flags & MF_CHECKED)
        PaintCheck(r, color);
    if (item.flags & MF_POPUP && acceleratorLeft > 0)
        PaintArrow(r, color);
}

void MenuPainter::PaintCheck(const RECT& r, COLORREF color)
{
    // A tick of two strokes, two pixels thick, in the text colour.
    HPEN pen = CreatePen(PS_SOLID, 1, color);
    HPEN old = SelectObject(m_dc, pen);
    int x = r.left + 4;
    int y = (r.top + r.bottom) / 2;
    // With r.left 0 and middle 10, the first pass runs from (4, 9) through (7, 12) to (13, 6),
    // inside the 16-pixel check column; the second lies one pixel lower.
    for (int thick = 0; thick < 2; ++thick) {
        MoveTo(m_dc, x, y - 1 + thick);
        LineTo(m_dc, x + 3, y + 2 + thick);
        LineTo(m_dc, x + 9, y - 4 + thick);
    }
    // The pen must leave the DC before it is deleted.
    SelectObject(m_dc, old);
    DeleteObject(pen);
}

void MenuPainter::PaintArrow(const RECT& r, COLORREF color)
{
    // A small solid triangle pointing right.
    int x = r.right - 10;
    int y = (r.top + r.bottom) / 2;
    // The columns are 7, 5, 3 and 1 pixels high, from left to right.
    for (int i = 0; i < 4; ++i)
        for (int dy = -3 + i; dy <= 3 - i; ++dy)
            SetPixel(m_dc, x + i, y + dy, color);
}

void MenuPainter::PaintBar(const Menu& menu, const RECT& bar)
{
    Fill(bar, COLOR_MENU);
    MenuLayout layout = MenuLayout::Bar(menu, bar);
    for (size_t i = 0; i < layout.Count(); ++i) {
        const MenuItem& item = menu.items[i];
        RECT r = layout.ItemRect(i);
        // Items run left to right, so once one starts past the bar the rest do too.
        if (r.left >= bar.right)
            break;
        PaintLabel(item, r, MenuLayout::kBarPadding, 0);
    }
}

void MenuPainter::PaintPopup(const Menu& menu, const RECT& client)
{
    Fill(client, COLOR_MENU);
    HBRUSH frame = CreateSolidBrush(GetSysColor(COLOR_WINDOWFRAME));
    // Drawn after the fill, which would cover it. The layout's one-pixel border keeps items off
    // the frame.
    FrameRect(m_dc, &client, frame);
    DeleteObject(frame);
    MenuLayout layout = MenuLayout::Popup(menu);
    for (size_t i = 0; i < layout.Count(); ++i) {
        const MenuItem& item = menu.items[i];
        RECT r = layout.ItemRect(i);
        if (item.IsSeparator()) {
            // A separator is a one-pixel line at mid-height: for a row from 1 to 9 it lies at 5.
            // It skips PaintLabel, so it never looks highlighted.
            int y = (r.top + r.bottom) / 2;
            Fill(RECT { r.left, y, r.right, y + 1 }, COLOR_MENUTEXT);
            continue;
        }
        PaintLabel(item, r, MenuLayout::kCheckWidth, layout.AcceleratorColumn());
    }
}

} // namespace platform
