/*
 * Builds a font description from a size and a face name and passes it to AddFontIndirect; the
 * character set is Shift-JIS if the system font uses it, otherwise ANSI.
 */
#include "rack/ResourceCache.h"

#include "platform/Gdi.h"
#include "platform/KernelMisc.h"
#include "platform/Strings.h"
#include "platform/Text.h"

namespace {

constexpr int kSmallestPoints = 9;
constexpr int kScreenDpi = 96;
constexpr int kPointsPerInch = 72;

} // namespace

HFONT ResourceCache::AddFont(int size, LPCSTR faceName, BOOL pixels)
{
    LOGFONT system;
    GetObject(GetStockObject(SYSTEM_FONT), sizeof system, &system);
    LOGFONT font;
    // Size 8 becomes 9 for pixels as well as points. The negative height below asks for character
    // height: 9 points at 96 dpi give -12.
    if (size == 8)
        size = kSmallestPoints;
    font.lfHeight = static_cast<SHORT>(pixels ? -size : -MulDiv(size, kScreenDpi, kPointsPerInch));
    lstrcpyn(font.lfFaceName, faceName, LF_FACESIZE);
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = system.lfCharSet == SHIFTJIS_CHARSET ? SHIFTJIS_CHARSET : ANSI_CHARSET;
    return AddFontIndirect(font);
}
