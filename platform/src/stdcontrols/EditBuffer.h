#pragma once
// The text of an edit control as a plain model: the characters, the selection (an anchor and the
// caret, the end that moves), the length limit, the modified flag, one step of undo, and the lines
// the text falls into (at "\r\n", and at word breaks when it wraps).

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::controls {

class EditBuffer {
public:
    struct Line {
        size_t start = 0;
        size_t length = 0; // without the line break
    };
    // The width in pixels of a piece of text.
    using Measure = std::function<int(std::string_view)>;

    [[nodiscard]] const std::string& Text() const { return m_text; }
    [[nodiscard]] size_t Length() const { return m_text.size(); }
    // Replaces the whole text; the selection goes to the start, undo and the modified flag are cleared.
    void SetText(std::string_view text);

    [[nodiscard]] size_t Anchor() const { return m_anchor; }
    [[nodiscard]] size_t Caret() const { return m_caret; }
    [[nodiscard]] size_t SelectionStart() const { return std::min(m_anchor, m_caret); }
    [[nodiscard]] size_t SelectionEnd() const { return std::max(m_anchor, m_caret); }
    [[nodiscard]] bool HasSelection() const { return m_anchor != m_caret; }
    // Both ends are clamped to the text.
    void Select(size_t anchor, size_t caret);

    void SetLimit(size_t limit) { m_limit = limit; }
    // Puts `text` in place of the selection and the caret after it; what would take the text past
    // its limit is left out. Returns false when something was left out.
    bool ReplaceSelection(std::string_view text);
    // The character before (or after) the caret when nothing is selected; "\r\n" goes as one.
    void DeleteBackward();
    void DeleteForward();

    [[nodiscard]] bool Modified() const { return m_modified; }
    void SetModified(bool modified) { m_modified = modified; }
    [[nodiscard]] bool CanUndo() const { return m_canUndo; }
    // Swaps the text and selection with those before the last change; undoing again redoes it.
    bool Undo();
    void EmptyUndo() { m_canUndo = false; }

    // The lines of the text: broken at "\r\n", and with `wrapWidth` > 0 also before a word that
    // would pass that width (a word wider than it is cut).
    [[nodiscard]] std::vector<Line> Lines(int wrapWidth, const Measure& measure) const;
    // The line that holds a character position.
    [[nodiscard]] static size_t LineOf(const std::vector<Line>& lines, size_t position);
    // The word round a position: letters and digits, or a run of anything else.
    [[nodiscard]] std::pair<size_t, size_t> WordAt(size_t position) const;

private:
    void RememberForUndo();
    [[nodiscard]] size_t Clamp(size_t position) const { return std::min(position, m_text.size()); }

    std::string m_text;
    size_t m_anchor = 0;
    size_t m_caret = 0;
    size_t m_limit = 30000;
    bool m_modified = false;
    bool m_canUndo = false;
    std::string m_undoText;
    size_t m_undoAnchor = 0;
    size_t m_undoCaret = 0;
};

} // namespace platform::controls
