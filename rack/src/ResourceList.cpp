/*
 * Adds fonts sized in points to the resources of the running program. The constructor reads
 * ProgramInstance, so SetProgramInstance must come first.
 */
#include "rack/ResourceList.h"

#include "platform/KernelMisc.h"
#include "platform/Strings.h"
#include "platform/Text.h"
#include "rack/ProgramInstance.h"

namespace {

constexpr int kStyleBold = 1;
constexpr int kStyleItalic = 2;
constexpr int kScreenDpi = 96;
constexpr int kPointsPerInch = 72;

} // namespace

ResourceList::ResourceList()
    : ResourceOwner(ProgramInstance())
{
}

HFONT ResourceList::AddFont(int points, LPCSTR faceName, int style, BYTE pitchAndFamily)
{
    LOGFONT font;
    // 12 points at 96 dpi give -16; the minus sign selects character height rather than cell
    // height.
    font.lfHeight = static_cast<SHORT>(-MulDiv(points, kScreenDpi, kPointsPerInch));
    lstrcpyn(font.lfFaceName, faceName, LF_FACESIZE);
    constexpr int kBoldItalic = kStyleBold | kStyleItalic;
    // Styles are compared as whole values: 1, 2 and 3 have an effect, while a style with another
    // bit set gives normal upright text.
    font.lfWeight = (style == kStyleBold || style == kBoldItalic) ? FW_BOLD : FW_NORMAL;
    font.lfItalic = (style == kStyleItalic || style == kBoldItalic) ? 1 : 0;
    font.lfPitchAndFamily = pitchAndFamily;
    font.lfCharSet = ANSI_CHARSET;
    return AddFontIndirect(font);
}
