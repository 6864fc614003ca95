/*
 * Turns a string into measured lines for drawing. LayOutText splits at newlines, strips mnemonic
 * marks and expands tabs in each piece, wraps if asked, and measures last. Cleaning comes before
 * wrapping so that widths and the underline index refer to the characters actually drawn. The
 * lines own copies of their text and do not depend on the input staying alive.
 */
#include "gdi/TextLayout.h"

#include "platform/Text.h"

namespace platform::gdi {

namespace {

constexpr int kTabColumns = 8;

// Strips the mnemonic marks ("&&" stays as one "&") and expands tabs.
TextLine Clean(std::string_view raw, UINT format)
{
    // For example, "A&&B&C" becomes "A&BC" with underline 3, the index of C in the cleaned text.
    TextLine line;
    for (size_t i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        if (c == '&' && !(format & DT_NOPREFIX)) {
            // "&x" underlines x, "&&" is one "&", a lone "&" at the end shows nothing.
            if (i + 1 < raw.size()) {
                const char next = raw[++i];
                // The first mnemonic wins; later marks are still removed but underline nothing.
                if (next != '&' && line.underline < 0)
                    line.underline = static_cast<int>(line.text.size());
                line.text += next;
            }
            continue;
        }
        if (c == '\t' && (format & DT_EXPANDTABS)) {
            // Pads to the next multiple of 8 characters, counted in characters and not pixels:
            // after "abc" it adds 5 spaces, at column 8 a full 8.
            line.text.append(kTabColumns - line.text.size() % kTabColumns, ' ');
            continue;
        }
        line.text += c;
    }
    return line;
}

// Splits a line at spaces so each piece fits `maxWidth`; a word wider than that alone is broken
// where it overflows. The mnemonic follows its character into whichever piece holds it.
void Wrap(Font& font, TextLine line, int maxWidth, int charExtra, std::vector<TextLine>& out)
{
    const std::string& text = line.text;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = start;
        size_t lastBreak = std::string::npos;
        int width = 0;
        while (end < text.size()) {
            const int advance = font.Advance(static_cast<unsigned char>(text[end])) + charExtra;
            if (text[end] == ' ')
                lastBreak = end;
            // The test `end > start` lets at least one character through even if it is wider than
            // maxWidth; without it the outer loop would not move on.
            if (width + advance > maxWidth && end > start)
                break;
            width += advance;
            ++end;
        }
        size_t next = end;
        // Goes back to the last space seen. With 10 pixels per character and a limit of 50, "one
        // two" overflows at index 5, breaks at the space at 3 and resumes at 4.
        if (end < text.size() && lastBreak != std::string::npos) {
            end = lastBreak;
            next = lastBreak + 1;
        }
        TextLine piece;
        piece.text = text.substr(start, end - start);
        while (!piece.text.empty() && piece.text.back() == ' ')
            piece.text.pop_back();
        // The index is made relative to the piece; the other pieces keep -1.
        if (line.underline >= static_cast<int>(start) && line.underline < static_cast<int>(end))
            piece.underline = line.underline - static_cast<int>(start);
        out.push_back(std::move(piece));
        start = next;
        while (start < text.size() && text[start] == ' ')
            ++start;
    }
    // An empty line skips the loop above, so it is added here to keep its place and height.
    if (text.empty())
        out.push_back(std::move(line));
}

} // namespace

std::vector<TextLine> LayOutText(Font& font, std::string_view text, UINT format, int maxWidth, int charExtra)
{
    std::vector<TextLine> lines;
    std::vector<std::string_view> raw;
    if (format & DT_SINGLELINE) {
        // Newlines are not split here and stay in the text as ordinary characters.
        raw.push_back(text);
    } else {
        size_t start = 0;
        while (true) {
            const size_t end = text.find('\n', start);
            std::string_view piece = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
            if (!piece.empty() && piece.back() == '\r')
                piece.remove_suffix(1);
            // Added even when empty: text ending in a newline gets a last empty line, and empty
            // text gives one line.
            raw.push_back(piece);
            if (end == std::string_view::npos)
                break;
            start = end + 1;
        }
    }
    for (std::string_view piece : raw) {
        TextLine line = Clean(piece, format);
        // DT_SINGLELINE overrides DT_WORDBREAK.
        if ((format & DT_WORDBREAK) && !(format & DT_SINGLELINE))
            Wrap(font, std::move(line), maxWidth, charExtra, lines);
        else
            lines.push_back(std::move(line));
    }
    for (TextLine& line : lines)
        line.width = font.Measure(line.text, charExtra);
    return lines;
}

} // namespace platform::gdi
