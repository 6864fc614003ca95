#pragma once
// The "EDIT" class: single-line and multi-line text entry with selection by keys and mouse, a
// length limit, one step of undo, password and read-only forms, upper or lower case, and the
// original's notifications: EN_UPDATE then EN_CHANGE after every change of the text, the
// program's own WM_SETTEXT and EM_REPLACESEL included, EN_MAXTEXT when the limit refuses input.

#include "stdcontrols/ControlWindow.h"
#include "stdcontrols/EditBuffer.h"

#include <string>

namespace platform::controls {

class Edit : public ControlWindow {
public:
    explicit Edit(HWND hwnd) : ControlWindow(hwnd) { }

    static LRESULT Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam);

private:
    [[nodiscard]] bool Multiline() const;
    [[nodiscard]] bool ReadOnly() const;
    [[nodiscard]] LRESULT DialogCode(LPARAM lParam) const;
    // The text as it shows: the password character in place of each character.
    [[nodiscard]] std::string Shown() const;
    [[nodiscard]] RECT Format() const;
    [[nodiscard]] std::vector<EditBuffer::Line> Lines() const;
    [[nodiscard]] int Width(std::string_view text) const;
    [[nodiscard]] int CaretX(const EditBuffer::Line& line, size_t position) const;
    [[nodiscard]] size_t PositionAt(POINT point) const;
    [[nodiscard]] int VisibleLines() const;

    void Changed();
    void SetText(LPCSTR text);
    LRESULT GetText(int size, LPSTR buffer) const;
    void SetSelection(LPARAM lParam);
    void Replace(std::string_view text, bool byUser);
    [[nodiscard]] std::string Converted(std::string_view text) const;
    [[nodiscard]] bool FitsUnscrolled(std::string_view text) const;
    LRESULT LineIndex(int line) const;
    LRESULT LineLength(int position) const;
    LRESULT LineFromChar(int position) const;
    LRESULT GetLine(int line, LPSTR buffer) const;

    void KeyDown(WPARAM key);
    void Char(char c);
    void MoveCaret(size_t position, bool extend);
    void ButtonDown(POINT point, bool doubleClick);
    void ScrollToCaret();
    void ScrollLines(int lines);
    void VerticalScroll(WPARAM code, int position);
    void UpdateScrollBar();

    void Paint(HDC dc) override;
    void PaintLine(HDC dc, const EditBuffer::Line& line, int x, int y, bool showSelection);

    EditBuffer m_buffer;
    char m_passwordChar = 0;
    int m_firstLine = 0;
    int m_scrollX = 0; // pixels the text is scrolled left
    bool m_tracking = false;
    bool m_wantsScrollBar = false;
    RECT m_format {};  // set by EM_SETRECT; empty: the client area less the margins
};

} // namespace platform::controls
