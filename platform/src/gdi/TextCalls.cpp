// Fonts, text measurement and text output.

#include "gdi/FontCatalog.h"
#include "gdi/GdiState.h"
#include "gdi/Painter.h"
#include "gdi/TextLayout.h"

#include <cstring>

namespace {

using namespace platform::gdi;

// The font pointer is borrowed from the catalog and not freed here. The LOGFONT is a copy, kept
// because underline, strikeout and weight are read from it.
struct SelectedFont {
    Font* font;
    LOGFONT logFont;
};

// Resolves the DC's font handle to its stored LOGFONT and realizes that at the time of use. The
// result is empty if the handle names no font object or the catalog returns no font; the callers
// report either as failure.
std::optional<SelectedFont> FontOf(const DeviceContext& dc)
{
    const auto* object = GdiState::Instance().FindAs<FontObject>(dc.Attr().font.value);
    if (!object)
        return std::nullopt;
    Font* font = FontCatalog::Instance().Realize(object->logFont);
    if (!font)
        return std::nullopt;
    return SelectedFont { font, object->logFont };
}

// One run of text on a surface: where its cell starts, its characters and their advances.
struct TextRun {
    int x = 0; // surface x of the first character's cell
    int top = 0; // surface y of the cell's top
    std::string_view text;
    const int* widths = nullptr; // per-character advances, or the font's own
    int charExtra = 0;
    int underline = -1; // the character a mnemonic underlines
    const RECT* clip = nullptr; // surface coordinates

    [[nodiscard]] int Advance(Font& font, size_t i) const
    {
        // Caller-supplied widths replace both the font's advance and charExtra. The array must
        // hold an entry for each character of the text.
        return widths ? widths[i] : font.Advance(static_cast<unsigned char>(text[i])) + charExtra;
    }
    [[nodiscard]] int Width(Font& font) const
    {
        // The extra spacing counts after the last character too: three characters of advance 7
        // with charExtra 1 give 24.
        int width = 0;
        for (size_t i = 0; i < text.size(); ++i)
            width += Advance(font, i);
        return width;
    }
};

// Fills a surface rectangle with the DC's background colour, inside the run's clip.
void FillBackground(Painter& painter, const DeviceContext& dc, RECT box, const RECT* clip)
{
    if (clip)
        box = Intersection(box, *clip);
    // The raster operation is fixed to R2_COPYPEN, so the DC's own drawing mode does not mix into
    // text backgrounds.
    painter.Fill(box, Ink::Solid(dc.Resolve(dc.Attr().bkColor), R2_COPYPEN));
}

// Walks a pen from the run's left edge and hangs each glyph from the common baseline, then draws
// the font's underline and strikeout over the distance the pen covered. The pen moves by
// TextRun::Advance, the same steps Width adds up, so the text stays in line with the background
// box the callers computed.
void PutRun(Painter& painter, const DeviceContext& dc, SelectedFont& selected, const TextRun& run)
{
    Font& font = *selected.font;
    Framebuffer& surface = painter.Surface();
    const COLORREF color = dc.Resolve(dc.Attr().textColor);
    const int baseline = run.top + font.Metrics().ascent;
    // Clips the box, then colours those pixels for which `inked` answers true. The callback
    // receives surface coordinates, so clipping the box does not shift the lookup into the glyph.
    auto plot = [&](RECT box, auto inked) {
        if (run.clip)
            box = Intersection(box, *run.clip);
        painter.ForEachPixel(box, [&](int x, int y) {
            if (inked(x, y))
                surface.Set(x, y, color);
        });
    };
    int pen = run.x;
    for (size_t i = 0; i < run.text.size(); ++i) {
        const GlyphMask& glyph = font.Glyph(static_cast<unsigned char>(run.text[i]));
        const int left = pen + glyph.left;
        const int top = baseline - glyph.top;
        // The bits lie row by row, one entry per pixel. In a glyph 10 wide, the pixel 3 to the
        // right and 2 down is entry 23.
        plot(RECT { left, top, left + glyph.width, top + glyph.height}, [&](int x, int y) {
            return glyph.bits[static_cast<size_t>((y - top) * glyph.width + (x - left))] != 0;
        });
        // The mnemonic line spans the glyph's own advance, without charExtra or supplied widths.
        // The default of -1 matches no index.
        if (static_cast<int>(i) == run.underline)
            plot(RECT { pen, baseline + 1, pen + glyph.advance, baseline + 2 }, [](int, int) { return true; });
        pen += run.Advance(font, i);
    }
    const auto always = [](int, int) { return true; };
    // By now the pen stands at the end of the run, so the line also crosses spaces and extra
    // spacing.
    if (selected.logFont.lfUnderline)
        plot(RECT { run.x, baseline + 1, pen, baseline + 2 }, always);
    if (selected.logFont.lfStrikeOut) {
        // A third of the ascent above the baseline: with an ascent of 12 the line sits 4 rows up.
        const int row = baseline - font.Metrics().ascent / 3;
        plot(RECT { run.x, row, pen, row + 1 }, always);
    }
}

// Where a TextOut-style call puts the cell of a run of `width` pixels, by the DC's alignment.
POINT AlignedCell(const DeviceContext& dc, Font& font, POINT surface, int width)
{
    const UINT align = dc.Attr().textAlign;
    // TA_CENTER contains the TA_RIGHT bit, so the full value has to be tested first. For a run 40
    // wide at x 100, centring starts the cell at 80 and right alignment at 60.
    if ((align & TA_CENTER) == TA_CENTER)
        surface.x -= width / 2;
    else if (align & TA_RIGHT)
        surface.x -= width;
    // TA_BASELINE contains the TA_BOTTOM bit in the same way, so it too is compared whole and
    // first.
    if ((align & TA_BASELINE) == TA_BASELINE)
        surface.y -= font.Metrics().ascent;
    else if (align & TA_BOTTOM)
        surface.y -= font.CellHeight();
    return surface;
}

// Common path of TextOut and ExtTextOut. The order matters: rectangle, font, start position,
// background, glyphs, each painted over the one before.
BOOL OutputText(HDC hdc, int x, int y, UINT options, const RECT* rect, std::string_view text, const int* widths)
{
    DeviceContext* dc = FindDc(hdc);
    if (!dc)
        return FALSE;
    Painter painter(*dc);
    std::optional<RECT> surfaceRect;
    if (rect)
        surfaceRect = dc->ToSurface(*rect);
    // Done before the font and the text are looked at, so ETO_OPAQUE with an empty string still
    // paints its rectangle.
    if (surfaceRect && (options & ETO_OPAQUE))
        FillBackground(painter, *dc, *surfaceRect, nullptr);
    std::optional<SelectedFont> selected = FontOf(*dc);
    if (!selected || text.empty())
        return selected ? TRUE : FALSE;
    DcAttributes& attr = dc->Attr();
    const bool updateCurrent = (attr.textAlign & TA_UPDATECP) != 0;
    // Under TA_UPDATECP the text starts at the DC's current position, and the x and y arguments
    // are ignored.
    const POINT start = updateCurrent ? attr.position : POINT { x, y };
    TextRun run;
    run.text = text;
    run.widths = widths;
    run.charExtra = attr.charExtra;
    // Points into surfaceRect, which has to outlive the run.
    run.clip = surfaceRect && (options & ETO_CLIPPED) ? &*surfaceRect : nullptr;
    const int width = run.Width(*selected->font);
    const POINT cell = AlignedCell(*dc, *selected->font, dc->ToSurface(start), width);
    run.x = cell.x;
    run.top = cell.y;
    // Moved before the test for an empty painter, so text that shows nothing still advances the
    // position for the next call.
    if (updateCurrent)
        attr.position.x += width;
    if (painter.IsEmpty())
        return TRUE;
    if (attr.bkMode == OPAQUE)
        FillBackground(painter, *dc, RECT { cell.x, cell.y, cell.x + width, cell.y + selected->font->CellHeight() },
            run.clip);
    PutRun(painter, *dc, *selected, run);
    return TRUE;
}

// A negative count means the text ends at its terminator; otherwise the count is taken as given
// and no terminator is looked for. Null text becomes an empty view whatever the count.
std::string_view Counted(LPCSTR text, int count)
{
    if (!text)
        return {};
    return count < 0 ? std::string_view(text) : std::string_view(text, static_cast<size_t>(count));
}

} // namespace

HFONT CreateFontIndirect(const LOGFONT* font)
{
    if (!font)
        return {};
    LOGFONT copy = *font;
    // A name that fills the whole array would otherwise have no terminator, and the strlen in
    // GetTextFace would run past it.
    copy.lfFaceName[LF_FACESIZE - 1] = '\0';
    return HFONT(GdiState::Instance().Add(FontObject { copy }));
}

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic, BYTE underline,
    BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision, BYTE quality, BYTE pitchAndFamily,
    LPCSTR face)
{
    LOGFONT lf;
    // The LOGFONT fields are 16 bits wide, so larger values wrap: a height of 70000 is stored as
    // 4464.
    lf.lfHeight = static_cast<SHORT>(height);
    lf.lfWidth = static_cast<SHORT>(width);
    lf.lfEscapement = static_cast<SHORT>(escapement);
    lf.lfOrientation = static_cast<SHORT>(orientation);
    lf.lfWeight = static_cast<SHORT>(weight);
    lf.lfItalic = italic;
    lf.lfUnderline = underline;
    lf.lfStrikeOut = strikeOut;
    lf.lfCharSet = charSet;
    lf.lfOutPrecision = outPrecision;
    lf.lfClipPrecision = clipPrecision;
    lf.lfQuality = quality;
    lf.lfPitchAndFamily = pitchAndFamily;
    // Copies at most LF_FACESIZE - 1 characters and may leave no terminator; CreateFontIndirect
    // writes the last byte.
    if (face)
        std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return CreateFontIndirect(&lf);
}

BOOL TextOut(HDC dc, int x, int y, LPCSTR text, int count)
{
    // Negative counts are refused here, so Counted does not fall back to the terminator. Null text
    // with a count of 0 passes as empty text.
    if (count < 0 || (!text && count > 0))
        return FALSE;
    return OutputText(dc, x, y, 0, nullptr, Counted(text, count), nullptr);
}

BOOL ExtTextOut(HDC dc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count, const int* widths)
{
    // Null text with a count of 0 is allowed, which lets a caller use ETO_OPAQUE just to fill a
    // rectangle.
    if (!text && count > 0)
        return FALSE;
    return OutputText(dc, x, y, options, rect, Counted(text, count), widths);
}

// The height is the font's cell height, even for empty text. On failure `size` is left untouched.
BOOL GetTextExtentPoint(HDC hdc, LPCSTR text, int count, SIZE* size)
{
    const DeviceContext* dc = FindDc(hdc);
    if (!dc || !size || count < 0 || (!text && count > 0))
        return FALSE;
    std::optional<SelectedFont> selected = FontOf(*dc);
    if (!selected)
        return FALSE;
    *size = SIZE { selected->font->Measure(Counted(text, count), dc->Attr().charExtra), selected->font->CellHeight() };
    return TRUE;
}

DWORD GetTextExtent(HDC dc, LPCSTR text, int count)
{
    SIZE size;
    if (!GetTextExtentPoint(dc, text, count, &size))
        return 0;
    // Width in the low word, height in the high word: 100 by 16 gives 0x00100064. Each is cut to
    // 16 bits, and 0 stands for failure.
    return MAKELONG(static_cast<WORD>(size.cx), static_cast<WORD>(size.cy));
}

BOOL GetTextMetrics(HDC hdc, TEXTMETRIC* metrics)
{
    const DeviceContext* dc = FindDc(hdc);
    if (!dc || !metrics)
        return FALSE;
    std::optional<SelectedFont> selected = FontOf(*dc);
    if (!selected)
        return FALSE;
    Font& font = *selected->font;
    const LOGFONT& lf = selected->logFont;
    TEXTMETRIC tm;
    tm.tmAscent = static_cast<SHORT>(font.Metrics().ascent);
    tm.tmDescent = static_cast<SHORT>(font.Metrics().descent);
    tm.tmHeight = static_cast<SHORT>(font.CellHeight());
    // The part of the cell above the nominal size, not below 0: a 16-pixel cell for a 13-pixel
    // font gives 3.
    tm.tmInternalLeading = static_cast<SHORT>(std::max(0, font.CellHeight() - font.Metrics().pixelSize));
    tm.tmAveCharWidth = static_cast<SHORT>(font.Advance('x'));
    int widest = 0;
    // Covers the same range that tmFirstChar and tmLastChar report below.
    for (int c = 0x20; c < 0x100; ++c)
        widest = std::max(widest, font.Advance(static_cast<unsigned char>(c)));
    tm.tmMaxCharWidth = static_cast<SHORT>(widest);
    // Reports just two weights: 600 and up becomes 700, anything lighter becomes 400.
    tm.tmWeight = static_cast<SHORT>(lf.lfWeight >= FW_SEMIBOLD ? FW_BOLD : FW_NORMAL);
    tm.tmItalic = lf.lfItalic ? 1 : 0;
    tm.tmUnderlined = lf.lfUnderline ? 1 : 0;
    tm.tmStruckOut = lf.lfStrikeOut ? 1 : 0;
    tm.tmFirstChar = 0x20;
    tm.tmLastChar = 0xFF;
    tm.tmDefaultChar = 0x80;
    tm.tmBreakChar = 0x20;
    // Despite its name, TMPF_FIXED_PITCH is set for variable-pitch fonts. The family in the high
    // four bits comes from the requested LOGFONT, not from the realized font.
    tm.tmPitchAndFamily = static_cast<BYTE>((font.Metrics().fixedPitch ? 0 : TMPF_FIXED_PITCH) | (lf.lfPitchAndFamily & 0xF0));
    tm.tmCharSet = lf.lfCharSet;
    tm.tmDigitizedAspectX = 96;
    tm.tmDigitizedAspectY = 96;
    *metrics = tm;
    return TRUE;
}

int GetTextFace(HDC hdc, int size, LPSTR face)
{
    const DeviceContext* dc = FindDc(hdc);
    const auto* object = dc ? GdiState::Instance().FindAs<FontObject>(dc->Attr().font.value) : nullptr;
    if (!object || !face || size <= 0)
        return 0;
    const char* name = object->logFont.lfFaceName[0] ? object->logFont.lfFaceName : "System";
    // The buffer size includes the terminator: with size 4, "System" is cut to "Sys" and the
    // result is 3.
    const size_t n = std::min(std::strlen(name), static_cast<size_t>(size - 1));
    std::memcpy(face, name, n);
    face[n] = '\0';
    return static_cast<int>(n);
}

// Lays the text out once, then either measures or paints those lines, so both modes agree on the
// breaks. Returns the height of all lines together, or 0 on failure.
int DrawText(HDC hdc, LPCSTR text, int count, RECT* rect, UINT format)
{
    const DeviceContext* dc = FindDc(hdc);
    if (!dc || !rect || !text)
        return 0;
    std::optional<SelectedFont> selected = FontOf(*dc);
    if (!selected)
        return 0;
    Font& font = *selected->font;
    const int charExtra = dc->Attr().charExtra;
    const std::vector<TextLine> lines
        = LayOutText(font, Counted(text, count), format, rect->right - rect->left, charExtra);
    const int lineHeight = font.CellHeight();
    const int total = lineHeight * static_cast<int>(lines.size());
    // Draws nothing and changes just the right and bottom edges, still in the caller's
    // coordinates. Two lines of height 16, the widest 90, in a rectangle at (10, 10) give right
    // 100 and bottom 42.
    if (format & DT_CALCRECT) {
        int widest = 0;
        for (const TextLine& line : lines)
            widest = std::max(widest, line.width);
        rect->right = rect->left + widest;
        rect->bottom = rect->top + total;
        return total;
    }
    const RECT box = dc->ToSurface(*rect);
    int top = box.top;
    // Vertical alignment applies to single-line text alone. A 16-pixel line centred in a 40-pixel
    // box starts 12 below its top.
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER)
            top = box.top + (box.bottom - box.top - lineHeight) / 2;
        else if (format & DT_BOTTOM)
            top = box.bottom - lineHeight;
    }
    Painter painter(*dc);
    if (painter.IsEmpty())
        return total;
    const RECT* clip = (format & DT_NOCLIP) ? nullptr : &box;
    for (const TextLine& line : lines) {
        TextRun run;
        run.text = line.text;
        run.charExtra = charExtra;
        run.underline = line.underline;
        run.clip = clip;
        run.top = top;
        run.x = box.left;
        // Each line is placed by its own width, so centred or right-aligned lines start at
        // different x positions.
        if (format & DT_CENTER)
            run.x = box.left + (box.right - box.left - line.width) / 2;
        else if (format & DT_RIGHT)
            run.x = box.right - line.width;
        if (dc->Attr().bkMode == OPAQUE)
            FillBackground(painter, *dc, RECT { run.x, top, run.x + line.width, top + lineHeight }, clip);
        PutRun(painter, *dc, *selected, run);
        top += lineHeight;
    }
    return total;
}
