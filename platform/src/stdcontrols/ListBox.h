#pragma once
// The "LISTBOX" class: a list of strings (or, owner-drawn without LBS_HASSTRINGS, of item data)
// kept sorted or in insertion order, with single, multiple or extended selection, item data,
// owner drawing, LB_DIR, its own vertical scroll bar and the keyboard and mouse of the original.
// Programs keep whole lists in hidden list boxes, so every index rule holds whether it is shown
// or not, and LBS_NOREDRAW or WM_SETREDRAW only stop the drawing.

#include "stdcontrols/ControlWindow.h"
#include "stdcontrols/ListItems.h"

#include <memory>
#include <vector>

namespace platform::controls {

class ListBox : public ControlWindow {
public:
    explicit ListBox(HWND hwnd) : ControlWindow(hwnd) { }

    static LRESULT Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam);

    // The list box of a window, null for another window (a combo box gives its list its target).
    [[nodiscard]] static std::shared_ptr<ListBox> Find(HWND hwnd);
    // The item under a point of the client area, -1 for none.
    [[nodiscard]] int ItemAt(POINT point) const;

private:
    enum class Selection { Single, Multiple, Extended };

    void Create(const CREATESTRUCT& cs);
    [[nodiscard]] Selection SelectionKind() const;
    [[nodiscard]] bool StoresStrings() const;
    [[nodiscard]] bool OwnerDrawn() const;
    [[nodiscard]] bool VariableHeights() const;
    [[nodiscard]] int HeightOf(int index) const;
    [[nodiscard]] int VisibleCount() const;
    [[nodiscard]] bool IsSelected(int index) const;
    [[nodiscard]] RECT ItemRect(int index) const;
    [[nodiscard]] ULONG_PTR DataOf(int index) const;
    void NotifyIfAsked(WORD code) const;

    LRESULT Add(LPARAM lParam);
    LRESULT Insert(int index, LPARAM lParam);
    [[nodiscard]] int SortedIndexOf(const ListItem& item) const;
    void Measure(int index);
    LRESULT Delete(int index);
    void Reset();
    void SendDeleteItem(int index);
    LRESULT Search(int after, LPARAM lParam, bool exact) const;
    LRESULT SetCurrentSelection(int index);
    LRESULT SetSelection(bool select, int index);
    LRESULT SelectRange(bool select, int first, int last);
    LRESULT GetText(int index, LPSTR buffer) const;
    LRESULT GetSelectedItems(int size, int* buffer) const;
    LRESULT Dir(UINT attributes, LPCSTR spec);

    // What the user does: a click or a key moves to an item and selects as the style says.
    void SelectByUser(int index, bool shift, bool control);
    void ButtonDown(POINT point, bool doubleClick);
    void MouseMove(POINT point);
    void ButtonUp();
    void KeyDown(WPARAM key);
    void Char(char c);
    void MoveCaret(int index, bool shift, bool control);
    [[nodiscard]] std::vector<bool> SelectionSnapshot() const;
    void NotifyIfChanged(const std::vector<bool>& before);

    void Scroll(WPARAM code, int position);
    void SetTop(int index);
    void EnsureVisible(int index);
    void UpdateScrollBar();
    void ShrinkToWholeItems();

    void Paint(HDC dc) override;
    void PaintItem(HDC dc, int index, const RECT& rect);

    ListItems m_items;
    int m_itemHeight = 0;
    bool m_wantsScrollBar = false; // WS_VSCROLL asked at creation; the bar hides when not needed
    bool m_updatingScroll = false;
    bool m_tracking = false;
    std::vector<bool> m_beforeTracking;
    int m_horizontalExtent = 0;
};

} // namespace platform::controls
