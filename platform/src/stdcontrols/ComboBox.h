#pragma once
// The "COMBOBOX" class: a list box with a field above it. CBS_SIMPLE shows an edit and the list
// all the time; CBS_DROPDOWN has an edit and a button that drops the list below the field;
// CBS_DROPDOWNLIST shows the selected item in a field of its own. The list is a "LISTBOX" window
// that reports to the combo box, which passes on CBN_SELCHANGE and the other notifications.

#include "stdcontrols/ControlWindow.h"

#include <string>

namespace platform::controls {

class ComboBox : public ControlWindow {
public:
    explicit ComboBox(HWND hwnd) : ControlWindow(hwnd) { }

    static LRESULT Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam);

    static constexpr WORD kListId = 1000;
    static constexpr WORD kEditId = 1001;

private:
    // The combo box's edit passes the keys that move the selection or drop the list to it.
    static LRESULT EditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

    [[nodiscard]] UINT Kind() const { return Style() & 0x03; }
    [[nodiscard]] bool DropsDown() const;
    // The field and the dropped list together, from a height asked for the combo box.
    [[nodiscard]] int DroppedHeightFor(int height) const;
    [[nodiscard]] RECT ButtonRect() const;
    [[nodiscard]] RECT FieldRect() const;
    [[nodiscard]] int Selection() const;
    [[nodiscard]] std::string ItemText(int index) const;
    [[nodiscard]] bool OwnsFocus() const;
    [[nodiscard]] LRESULT DialogCode() const;

    void Create(const CREATESTRUCT& cs);
    LRESULT ToList(UINT msg, WPARAM wParam, LPARAM lParam) const;
    LRESULT Select(int index);
    void ShowSelection();
    void SetFieldText(LPCSTR text);
    LRESULT SetText(LPCSTR text);
    LRESULT GetText(int size, LPSTR buffer) const;
    void ChildCommand(HWND child, WORD code);
    void ForwardOwnerDraw(UINT msg, WPARAM wParam, LPARAM lParam);

    void Drop(bool show);
    void Commit(bool accept);
    void ButtonDown(POINT point);
    void TrackMouse(POINT point);
    void ButtonUp(POINT point);
    [[nodiscard]] int ListItemAt(POINT comboPoint) const;
    void KeyDown(WPARAM key, bool alt);
    void Char(char c);
    void Step(int to);

    void Paint(HDC dc) override;

    HWND m_edit;
    HWND m_list;
    WNDPROC m_editProc = nullptr;
    int m_fieldHeight = 0;
    int m_droppedHeight = 0;
    bool m_dropped = false;
    bool m_tracking = false;
    bool m_settingText = false; // the field changes for the program, not the user
    bool m_extendedUi = false;
    int m_selectionAtDrop = -1;
};

} // namespace platform::controls
