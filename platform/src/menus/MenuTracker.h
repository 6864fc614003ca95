#pragma once
// The modal loop of an open menu: the menu bar with its pop-ups, the system menu, or a pop-up of
// TrackPopupMenu, driven by mouse and keyboard, telling the owner through WM_INITMENU,
// WM_INITMENUPOPUP and WM_MENUSELECT and posting the chosen command when the loop ends.

#include "menus/MenuLayout.h"
#include "platform/Messages.h"

#include <optional>
#include <vector>

namespace platform {

class WindowManager;
struct Menu;

class MenuTracker {
public:
    MenuTracker(WindowManager& windows, HWND owner);
    ~MenuTracker();
    MenuTracker(const MenuTracker&) = delete;
    MenuTracker& operator=(const MenuTracker&) = delete;

    // From the keyboard (SC_KEYMENU): 0 selects the bar's first item, ' ' opens the system menu,
    // another character opens the bar item with that mnemonic.
    void TrackKeyboard(char character);
    // From a click in the frame (SC_MOUSEMENU) at a screen point, on the bar or the system box.
    void TrackMouse(LRESULT hit, POINT screen);
    // A pop-up of its own at a screen point; false when it could not be shown.
    bool TrackPopup(HMENU menu, POINT screen, UINT flags);

    // WM_CANCELMODE's part: the menu the window is tracking closes at once, as Esc would close it,
    // and its loop ends without a command.
    static void Cancel(HWND owner);

    // The window class of the pop-ups' windows.
    static constexpr const char* kPopupClass = "#32768";

private:
    struct Level {
        HMENU menu;
        HWND window; // the pop-up's window; none for the bar
        RECT screen; // the bar's or the pop-up's rectangle on the screen
        MenuLayout layout;
        int selected = -1;
    };
    struct Spot {
        size_t level = 0;
        int item = -1;
    };
    enum class Step { Continue, End };

    [[nodiscard]] bool StartBar();
    [[nodiscard]] bool StartPopup(HMENU menu, POINT at, UINT align);
    [[nodiscard]] bool StartSystemMenu();
    void Run();
    [[nodiscard]] Step HandleKey(const MSG& msg);
    [[nodiscard]] Step HandleChar(char character);
    [[nodiscard]] Step HandleMouse(const MSG& msg);
    [[nodiscard]] Step Choose(size_t level, int item);
    [[nodiscard]] std::optional<Spot> SpotAt(POINT screen) const;
    // A press on the owner's icon within a double click's time of the one that opened its menu.
    [[nodiscard]] bool IsSecondClickOnIcon(const MSG& msg) const;

    void Select(size_t level, int item, bool byMouse);
    // Opens the pop-up of the level's selected item as the next level.
    void OpenSelected(size_t level, bool selectFirst);
    void CloseAbove(size_t level);
    // Takes the highlight off the level's selected item.
    void Unhilite(const Level& level);
    void Move(size_t level, int step);
    void Dismiss();
    void End();
    [[nodiscard]] Menu* MenuOf(size_t level) const;
    [[nodiscard]] bool IsSystem(HMENU menu) const;
    void PrepareSystemMenu(HMENU menu);
    void RedrawLevel(size_t level);
    [[nodiscard]] HWND CreatePopupWindow(HMENU menu, RECT screen);
    void SendInitMenu(HMENU menu);

    WindowManager& m_windows;
    HWND m_owner;
    bool m_barMode = false;
    bool m_mouseDown = false;
    bool m_cancelled = false;
    bool m_waiting = false; // in GetMessage, where a cancel comes as a message sent from another task
    std::vector<Level> m_levels;
    std::optional<std::pair<UINT, bool>> m_command; // the id, and whether it is a system command
    std::optional<DWORD> m_iconClickTime; // the click on an icon that opened its system menu
    // StartPopup's alignment flag of its own: the pop-up's bottom at the point.
    static constexpr UINT kRiseAbove = 0x8000;
};

} // namespace platform
