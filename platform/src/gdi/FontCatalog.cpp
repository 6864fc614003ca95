/*
 * Maps a LOGFONT to a font file and size, and keeps what it opens. Realize picks a family and
 * style, tries the bitmap sizes through Open, and falls back to an outline file when none is close
 * enough. Open remembers both fonts and failures, so repeated requests do not go back to the disk.
 * The catalog owns the fonts; callers get plain pointers.
 */
#include "gdi/FontCatalog.h"

#include "kernel/files/AsciiCase.h"

#include <cstdio>
#include <cstdlib>

namespace platform::gdi {

namespace {

const char* const kBitmapDir = "/usr/share/fonts/X11/75dpi/";
const char* const kOutlineDir = "/usr/share/fonts/truetype/dejavu/";
constexpr int kBitmapSizes[] = { 8, 10, 12, 14, 18, 24 };
// How far (pixels) a bitmap size may be from the one asked for.
constexpr int kBitmapSlack = 2;
// An outline face's cell is about this much taller than its em.
constexpr double kOutlineCellPerEm = 1.164;

// The order matters: the values index kPrefix and kBase.
enum class Family { Sans, Mono, Serif };

// A known face name decides first. Pitch and family bits count only when the name is empty, so an
// unknown name gives Sans whatever its bits say.
Family FamilyOf(const LOGFONT& lf)
{
    const std::string_view face(lf.lfFaceName);
    for (const char* mono : { "Courier", "Courier New", "Fixedsys", "Terminal" })
        if (EqualIgnoringAsciiCase(face, mono))
            return Family::Mono;
    for (const char* serif : { "Tms Rmn", "Times", "Times New Roman", "Roman" })
        if (EqualIgnoringAsciiCase(face, serif))
            return Family::Serif;
    if (face.empty() && (lf.lfPitchAndFamily & 0x03) == FIXED_PITCH)
        return Family::Mono;
    if (face.empty() && (lf.lfPitchAndFamily & 0xF0) == FF_ROMAN)
        return Family::Serif;
    return Family::Sans;
}

std::string BitmapPath(Family family, bool bold, bool italic, int size)
{
    static const char* const kPrefix[] = { "helv", "cour", "tim" };
    const char* slant = family == Family::Serif ? "I" : "O";
    std::string name = kPrefix[static_cast<int>(family)];
    // The regular face has the letter R, but italic alone has only its slant letter: helvR12,
    // helvB12, helvO12, helvBO12, and timI12 for the serif face.
    name += bold ? "B" : (italic ? "" : "R");
    if (italic)
        name += slant;
    char digits[4];
    std::snprintf(digits, sizeof digits, "%02d", size);
    return std::string(kBitmapDir) + name + digits + ".pcf.gz";
}

std::string OutlinePath(Family family, bool bold, bool italic)
{
    static const char* const kBase[] = { "DejaVuSans", "DejaVuSansMono", "DejaVuSerif" };
    std::string name = kBase[static_cast<int>(family)];
    const char* slant = family == Family::Serif ? "Italic" : "Oblique";
    if (bold || italic)
        name += std::string("-") + (bold ? "Bold" : "") + (italic ? slant : "");
    return std::string(kOutlineDir) + name + ".ttf";
}

} // namespace

FontCatalog& FontCatalog::Instance()
{
    static FontCatalog catalog;
    return catalog;
}

Font* FontCatalog::Open(const std::string& path, int pixelSize)
{
    const auto key = std::make_pair(path, pixelSize);
    if (auto found = m_fonts.find(key); found != m_fonts.end())
        return found->second.get();
    // Failures are kept by path alone, so a file that failed at one size is not tried at another.
    if (m_failures.count(path))
        return nullptr;
    std::string error;
    auto face = FreeTypeFace::Open(path, pixelSize, error);
    if (!face) {
        m_failures[path] = error;
        return nullptr;
    }
    return m_fonts.emplace(key, std::make_unique<Font>(std::move(face))).first->second.get();
}

Font* FontCatalog::Realize(const LOGFONT& lf)
{
    const Family family = FamilyOf(lf);
    const bool bold = lf.lfWeight >= FW_SEMIBOLD;
    const bool italic = lf.lfItalic != 0;
    // A negative height asks for the em, a positive one for the whole cell.
    const bool byCell = lf.lfHeight > 0;
    // A height of 0 asks for the default of 12 pixels.
    const int wanted = lf.lfHeight == 0 ? 12 : std::abs(lf.lfHeight);

    Font* best = nullptr;
    // Starting one above the slack lets distances of 0 to 2 win. The comparison is strict, so on a
    // tie the smaller, earlier size stays.
    int bestDistance = kBitmapSlack + 1;
    for (int size : kBitmapSizes) {
        // Size 0 is passed because a bitmap file brings its own size.
        Font* candidate = Open(BitmapPath(family, bold, italic, size), 0);
        if (!candidate)
            continue;
        const int measure = byCell ? candidate->CellHeight() : candidate->Metrics().pixelSize;
        const int distance = std::abs(measure - wanted);
        if (distance < bestDistance) {
            best = candidate;
            bestDistance = distance;
        }
    }
    if (best)
        return best;
    // A cell of 40 pixels becomes 40 / 1.164 + 0.5 = 34.86, cut to an em of 34.
    const int em = byCell ? static_cast<int>(wanted / kOutlineCellPerEm + 0.5) : wanted;
    const std::string outline = OutlinePath(family, bold, italic);
    if (Font* font = Open(outline, em > 0 ? em : 1))
        return font;
    static bool reported = false;
    if (!reported) {
        reported = true;
        // The failed Open above has just recorded its reason under this path.
        std::fprintf(stderr, "fonts: no usable font (%s); install xfonts-75dpi and fonts-dejavu-core\n",
            m_failures[outline].c_str());
    }
    return nullptr;
}

} // namespace platform::gdi
