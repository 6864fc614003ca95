#pragma once
// The main window's help: a one-line description of the menu item or control under the pointer in
// the caption bar, and the help file's contents for F1 in menus and dialogs, the Help menu and the
// Help buttons of the file dialogs.

#include "platform/Hooks.h"
#include "platform/Messages.h"
#include "rack/HelpPath.h"

#include <string>

inline constexpr WPARAM IDM_HELP_CONTENTS = 13501;
inline constexpr WPARAM IDM_HELP_NOTHING = 13503;
inline constexpr WPARAM IDM_ONE_LINE_HELP = 13504;

class HelpManager {
public:
    explicit HelpManager(HWND mainWindow);
    ~HelpManager();
    HelpManager(const HelpManager&) = delete;
    HelpManager& operator=(const HelpManager&) = delete;

    // Shows string `id` in the caption while the main window is active; 0 or -1 restores it.
    void ShowHelpLine(int id);
    void ShowIndex(HWND window) const;

    LRESULT OnSetCursor(HWND hwnd, WPARAM wParam, LPARAM lParam);
    void OnMouseMove(HWND hwnd);
    void OnMenuSelect(HMENU menu, UINT item, UINT flags);
    void OnNcPaint(HWND hwnd);
    void OnActivate(HWND hwnd, WPARAM wParam, LPARAM lParam);
    // Nonzero for the file dialogs' help message.
    LRESULT OnHelpMessage(UINT message, WPARAM wParam) const;
    void OnCommand(HWND hwnd, WPARAM id);
    LRESULT OnMsgFilter(int code, WPARAM wParam, LPARAM lParam) const;

    [[nodiscard]] bool On() const { return m_on != 0; }
    [[nodiscard]] int ShownId() const { return m_shownId; }

private:
    void PaintHelpLine(HWND hwnd) const;
    // The control id (or the window's own) under the cursor of a client-area hit.
    int IdUnderCursor() const;

    HWND m_main;
    uint16_t m_on = 1;
    int m_shownId = 0;
    std::string m_shownText;
    HelpPath m_helpFile; // the program's file with "hlp" for its extension
    UINT m_helpMessage = 0;
    HHOOK m_hook;
};

// The exported WH_MSGFILTER procedure.
LRESULT HelpMsgFilterProc(int code, WPARAM wParam, LPARAM lParam);
