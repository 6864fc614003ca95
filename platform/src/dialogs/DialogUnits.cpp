/*
 * Measures the system font and scales dialog units with the result.
 */
#include "dialogs/DialogUnits.h"

#include "platform/Gdi.h"
#include "platform/Text.h"

namespace platform::dialogs {

std::pair<int, int> DialogUnits::BaseUnits()
{
    constexpr const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    constexpr int kCount = sizeof kLetters - 1;
    // These units are the answer when there is no DC or measuring fails.
    std::pair<int, int> units { 8, 16 };
    HDC dc = CreateCompatibleDC(HDC());
    if (!dc)
        return units;
    HGDIOBJ old = SelectObject(dc, GetStockObject(SYSTEM_FONT));
    SIZE size;
    TEXTMETRIC metrics;
    // Dividing by 26 gives twice the average of 52 letters, and adding 1 before halving rounds it:
    // a width of 390 gives 15, then 8.
    if (GetTextExtentPoint(dc, kLetters, kCount, &size) && GetTextMetrics(dc, &metrics) && size.cx > 0)
        units = { (size.cx / (kCount / 2) + 1) / 2, metrics.tmHeight };
    SelectObject(dc, old);
    DeleteDC(dc);
    return units;
}

RECT DialogUnits::ToPixels(const RECT& units, std::pair<int, int> base)
{
    auto [x, y] = base;
    // Multiplying first keeps the fraction: 3 units at base 8 give 6, not 0.
    return RECT { units.left * x / 4, units.top * y / 8, units.right * x / 4, units.bottom * y / 8 };
}

} // namespace platform::dialogs
