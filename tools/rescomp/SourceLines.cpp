/*
 * Walks the text once, holding whether it is inside a block comment or a quoted literal, so that
 * comment marks in quotes are copied and quotes in comments are ignored. Each finished line is
 * moved to the result with the number it started on.
 */
#include "SourceLines.h"

namespace rescomp {

std::optional<std::vector<SourceLine>> SourceLines::Split(std::string_view text, int& errorLine)
{
    std::vector<SourceLine> lines;
    SourceLine current { 1, {} };
    int physicalLine = 1;
    bool inBlockComment = false;
    int commentStart = 0;
    char quote = 0; // the quote character of the string or character literal being copied

    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        // The CR of a CR LF pair is skipped and the LF ends the line, so the pair counts once. A
        // lone CR also ends a line.
        if (c == '\r' && next == '\n')
            continue;
        if (c == '\n' || c == '\r') {
            ++physicalLine;
            quote = 0; // strings do not span lines
            if (!inBlockComment && !current.text.empty() && current.text.back() == '\\') {
                current.text.pop_back();
                continue;
            }
            lines.push_back(std::move(current));
            current = SourceLine { physicalLine, {} };
            continue;
        }
        if (inBlockComment) {
            if (c == '*' && next == '/') {
                inBlockComment = false;
                current.text.push_back(' ');
                ++i;
            }
            continue;
        }
        if (quote != 0) {
            current.text.push_back(c);
            // Copying the pair together keeps \" from closing the literal. A backslash before a
            // line end is left alone, so it can still continue the line.
            if (c == '\\' && next != '\0' && next != '\n' && next != '\r') {
                current.text.push_back(next);
                ++i;
            } else if (c == quote) {
                quote = 0;
            }
            continue;
        }
        if (c == '/' && next == '/') {
            // Stops before the line end so that the main loop counts it. A backslash inside the
            // comment is dropped and joins nothing.
            while (i + 1 < text.size() && text[i + 1] != '\n' && text[i + 1] != '\r')
                ++i;
            continue;
        }
        if (c == '/' && next == '*') {
            inBlockComment = true;
            commentStart = physicalLine;
            ++i;
            continue;
        }
        if (c == '"' || c == '\'')
            quote = c;
        current.text.push_back(c);
    }
    if (inBlockComment) {
        errorLine = commentStart;
        return std::nullopt;
    }
    // The last line needs no line end, so even empty text gives one line.
    lines.push_back(std::move(current));
    return lines;
}

} // namespace rescomp
