/*
 * Holds an edit control's text as one string and keeps the anchor and caret inside it while edits
 * change it. Typing and both deletes meet in ReplaceSelection, which applies the limit and takes
 * the undo copy just before it changes the string. Lines are computed afresh on each call from the
 * text and a width function, so they go stale with the next edit.
 */
#include "stdcontrols/EditBuffer.h"

#include <algorithm>
#include <cctype>

namespace platform::controls {

namespace {

// The cast matters: std::isalnum is undefined for a negative char, as accented letters can be.
bool IsWordCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

} // namespace

void EditBuffer::SetText(std::string_view text)
{
    m_text = text;
    m_anchor = m_caret = 0;
    m_modified = false;
    m_canUndo = false;
}

void EditBuffer::Select(size_t anchor, size_t caret)
{
    m_anchor = Clamp(anchor);
    m_caret = Clamp(caret);
}

void EditBuffer::RememberForUndo()
{
    m_undoText = m_text;
    m_undoAnchor = m_anchor;
    m_undoCaret = m_caret;
    m_canUndo = true;
}

bool EditBuffer::ReplaceSelection(std::string_view text)
{
    size_t start = SelectionStart();
    size_t end = SelectionEnd();
    // Room is counted as if the selection were already gone, and the comparison keeps the unsigned
    // subtraction from wrapping. With limit 10, 9 characters and 2 selected, 3 characters fit.
    size_t room = m_limit > m_text.size() - (end - start) ? m_limit - (m_text.size() - (end - start)) : 0;
    std::string_view fitting = text.substr(0, std::min(text.size(), room));
    // A line break is never cut in two.
    if (fitting.size() < text.size() && !fitting.empty() && fitting.back() == '\r')
        fitting.remove_suffix(1);
    // Nothing goes in or out, so the earlier undo step is kept.
    if (fitting.empty() && start == end)
        return text.empty();
    RememberForUndo();
    m_text.replace(start, end - start, fitting);
    m_anchor = m_caret = start + fitting.size();
    m_modified = true;
    return fitting.size() == text.size();
}

void EditBuffer::DeleteBackward()
{
    if (!HasSelection() && m_caret > 0) {
        size_t back = m_caret >= 2 && m_text.compare(m_caret - 2, 2, "\r\n") == 0 ? 2 : 1;
        // Selecting the character first means Undo brings it back selected.
        m_anchor = m_caret - back;
    }
    ReplaceSelection({});
}

void EditBuffer::DeleteForward()
{
    if (!HasSelection() && m_caret < m_text.size()) {
        size_t ahead = m_text.compare(m_caret, 2, "\r\n") == 0 ? 2 : 1;
        m_anchor = m_caret + ahead;
    }
    ReplaceSelection({});
}

bool EditBuffer::Undo()
{
    if (!m_canUndo)
        return false;
    std::swap(m_text, m_undoText);
    std::swap(m_anchor, m_undoAnchor);
    std::swap(m_caret, m_undoCaret);
    m_anchor = Clamp(m_anchor);
    m_caret = Clamp(m_caret);
    m_modified = true;
    return true;
}

std::vector<EditBuffer::Line> EditBuffer::Lines(int wrapWidth, const Measure& measure) const
{
    std::vector<Line> lines;
    size_t start = 0;
    for (;;) {
        size_t breakAt = m_text.find("\r\n", start);
        size_t end = breakAt == std::string::npos ? m_text.size() : breakAt;
        // Soft breaks within the hard line.
        size_t from = start;
        while (wrapWidth > 0 && from < end && measure(std::string_view(m_text).substr(from, end - from)) > wrapWidth) {
            // At least one character is taken, however narrow the width, or the loop would not
            // end.
            size_t fit = from + 1;
            while (fit < end && measure(std::string_view(m_text).substr(from, fit + 1 - from)) <= wrapWidth)
                ++fit;
            // The break goes after the last blank that fits (or the blank just past the fit).
            size_t cut = fit;
            // At 10 pixels a character and a width of 50, "one two three" has fit 5 and its blank
            // at 3, so the first line is { 0, 4 }; then come { 4, 4 } and { 8, 5 }.
            size_t space = m_text.rfind(' ', fit);
            if (space != std::string::npos && space >= from && space < end)
                cut = space + 1;
            lines.push_back(Line { from, cut - from });
            from = cut;
        }
        lines.push_back(Line { from, end - from });
        if (breakAt == std::string::npos)
            return lines;
        start = breakAt + 2;
    }
}

size_t EditBuffer::LineOf(const std::vector<Line>& lines, size_t position)
{
    // A position on a soft break belongs to the later line, one inside "\r\n" to the line before
    // it.
    for (size_t i = 1; i < lines.size(); ++i)
        if (lines[i].start > position)
            return i - 1;
    return lines.empty() ? 0 : lines.size() - 1;
}

std::pair<size_t, size_t> EditBuffer::WordAt(size_t position) const
{
    position = Clamp(position);
    if (m_text.empty())
        return { 0, 0 };
    // The end of the text counts as its last character.
    size_t at = position == m_text.size() ? position - 1 : position;
    bool word = IsWordCharacter(m_text[at]);
    size_t start = at;
    while (start > 0 && IsWordCharacter(m_text[start - 1]) == word && m_text[start - 1] != '\n')
        --start;
    size_t end = at + 1;
    while (end < m_text.size() && IsWordCharacter(m_text[end]) == word && m_text[end] != '\r')
        ++end;
    return { start, end };
}

} // namespace platform::controls
