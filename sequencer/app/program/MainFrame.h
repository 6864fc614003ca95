#pragma once
// The sequencer's main window: the hub that takes every menu command and accelerator, the song and
// transport notices, the slave protocol's messages and the engine's input errors, runs the display
// timer while the transport runs and gives the MIDI devices up while the program idles behind
// another one.

#include "AboutDialog.h"
#include "HelpManager.h"
#include "StatusPane.h"
#include "TransportPane.h"

#include "platform/Messages.h"
#include "rack/WindowObject.h"

#include <memory>

inline constexpr char kMainClassName[] = "MIDI Kesmotron";
inline constexpr UINT UM_SHOWTEMPO = WM_USER + 1;
inline constexpr UINT UM_OPENREQUEST = WM_USER + 16;

// The main window's class, a window-object class: its windows find their MainFrame at their
// first message.
BOOL RegisterMainClass(HINSTANCE instance, LPCSTR menuName);

class MainFrame : public ObjectWindow {
public:
    MainFrame() = default;

    // Creates the main window with its size for sixteen mixer strips; 0 when it could not be made.
    HWND CreateFrame(LPCSTR commandLine);
    LRESULT WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;

    BOOL QueryClose(bool endSession);

private:
    BOOL OnCreate(HWND hwnd);
    void OnCommand(HWND hwnd, WPARAM id, HWND control, WORD code);
    void OnSongChanged(HWND hwnd, LPARAM change);
    void OnTransport(HWND hwnd, WPARAM code);
    void OnActivateApp(HWND hwnd, BOOL active, HTASK other);
    LRESULT OnOpenRequest(HWND hwnd, int showCommand, LPCSTR commandLine);
    void OnDropFiles(HWND hwnd, HDROP drop);
    void OnDestroy(HWND hwnd);
    // The panes across the full width: the transport pane at the top, the status pane at the bottom.
    void OnSize(HWND hwnd, int width, int height);
    // Both panes as child dialogs of the main window; false when one could not be made.
    bool CreatePanes(HWND hwnd);
    // The modal About box, or the end of the start-up splash.
    void OnAbout(HWND hwnd);
    // The transport commands 700-705 with a button code, as the keys and menu send them.
    void SendButton(HWND hwnd, WPARAM id, WORD code, HWND control);
    // Winds while the key is held: a press, a repeat per poll, a release.
    void WindWhileHeld(HWND hwnd, WPARAM id, int virtualKey);

    std::unique_ptr<TransportPane> m_transportPane;
    std::unique_ptr<StatusPane> m_statusPane;
    std::unique_ptr<HelpManager> m_help;
    std::unique_ptr<AboutDialog> m_about; // while the splash or a modal About box is up
    LPCSTR m_commandLine = nullptr;
};
