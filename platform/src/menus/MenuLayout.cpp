/*
 * Turns a menu's items into rectangles, one for each item in the same order, so an index in the
 * layout is also an index in the menu. Widths come from the displayed text, with "&" marks removed
 * and the accelerator part split off. A layout is a snapshot and must be built again after the
 * items change.
 */
#include "menus/MenuLayout.h"

#include "platform/Gdi.h"
#include "platform/Styles.h"
#include "platform/SystemMetrics.h"
#include "platform/Text.h"

#include <algorithm>
#include <string>

namespace platform {

namespace {

constexpr int kSeparatorHeight = 8;
constexpr int kSubmenuArrowWidth = 16;
constexpr int kAcceleratorGap = 16;

// The text before a tab, less the "&" marks, and the accelerator text after it.
struct ItemTexts {
    std::string label;
    std::string accelerator;
};

// "&Open\tCtrl+O" splits into "Open" and "Ctrl+O"; "A && B" becomes "A & B".
ItemTexts Split(const std::string& text)
{
    size_t tab = text.find('\t');
    std::string label;
    // Without a tab, `tab` is npos, the largest value, so the whole text is the label.
    for (size_t i = 0; i < std::min(tab, text.size()); ++i) {
        if (text[i] == '&' && i + 1 < text.size() && text[i + 1] != '&')
            continue;
        if (text[i] == '&')
            ++i;
        label += text[i];
    }
    return { label, tab == std::string::npos ? std::string() : text.substr(tab + 1) };
}

// A scratch DC holding the system font for measuring.
class Measure {
public:
    Measure() : m_dc(CreateCompatibleDC(HDC())) { }
    ~Measure() { DeleteDC(m_dc); }
    // A copy would delete the same DC twice.
    Measure(const Measure&) = delete;
    Measure& operator=(const Measure&) = delete;
    int Width(const std::string& text) const
    {
        // GetTextExtent packs the width into the low word and the height into the high one.
        return text.empty() ? 0 : LOWORD(GetTextExtent(m_dc, text.c_str(), static_cast<int>(text.size())));
    }

private:
    HDC m_dc;
};

} // namespace

MenuLayout MenuLayout::Bar(const Menu& menu, const RECT& bar)
{
    MenuLayout l;
    Measure measure;
    int x = bar.left;
    for (const MenuItem& item : menu.items) {
        // A label 30 pixels wide takes 30 + 2 * 7 = 44. Accelerator text adds nothing in a bar.
        int width = measure.Width(Split(item.text).label) + 2 * kBarPadding;
        l.m_items.push_back(RECT { x, bar.top, x + width, bar.bottom });
        x += width;
    }
    // The help item and those after it sit at the right end.
    auto help = std::find_if(menu.items.begin(), menu.items.end(), [](const MenuItem& i) { return (i.flags & MF_HELP) != 0; });
    if (help != menu.items.end() && x < bar.right) {
        // With items ending at 200 in a bar ending at 640, the help group moves by 440 and keeps
        // its order. A full bar is left unshifted.
        int shift = bar.right - x;
        for (size_t i = static_cast<size_t>(help - menu.items.begin()); i < l.m_items.size(); ++i) {
            l.m_items[i].left += shift;
            l.m_items[i].right += shift;
        }
    }
    l.m_width = bar.right - bar.left;
    l.m_height = bar.bottom - bar.top;
    return l;
}

MenuLayout MenuLayout::Popup(const Menu& menu)
{
    MenuLayout l;
    Measure measure;
    // A first pass finds the widest label and accelerator, since all rows share the same columns.
    int labelWidth = 0;
    int acceleratorWidth = 0;
    for (const MenuItem& item : menu.items) {
        ItemTexts texts = Split(item.text);
        labelWidth = std::max(labelWidth, measure.Width(texts.label));
        acceleratorWidth = std::max(acceleratorWidth, measure.Width(texts.accelerator));
    }
    // With a label of 60 and an accelerator of 40, the column is 16 + 60 + 16 = 92 and the row 92
    // + 40 + 16 = 148.
    l.m_acceleratorColumn = kCheckWidth + labelWidth + kAcceleratorGap;
    int width = l.m_acceleratorColumn + acceleratorWidth + kSubmenuArrowWidth;
    int itemHeight = GetSystemMetrics(SM_CYMENU);
    int y = kBorder;
    for (const MenuItem& item : menu.items) {
        int height = item.IsSeparator() ? kSeparatorHeight : itemHeight;
        l.m_items.push_back(RECT { kBorder, y, kBorder + width, y + height });
        y += height;
    }
    l.m_width = width + 2 * kBorder;
    // `y` already includes the top border, so only the bottom one is added.
    l.m_height = y + kBorder;
    return l;
}

int MenuLayout::ItemAt(POINT p) const
{
    for (size_t i = 0; i < m_items.size(); ++i) {
        const RECT& r = m_items[i];
        // Right and bottom edges are exclusive, so adjoining items never share a point. Separators
        // are reported like other items.
        if (p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom)
            return static_cast<int>(i);
    }
    return -1;
}

} // namespace platform
