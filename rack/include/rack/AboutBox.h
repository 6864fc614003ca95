#pragma once
// The rack program's about box: its picture with the version texts in green on it, shown modal from
// the system menu, or modeless for 2.5 seconds as the start-up splash, which closes through the
// frame's UM_TOGGLEUNIT.

#include "platform/Dialogs.h"

class ResourceCache;

inline constexpr UINT kSplashTimer = 4;
inline constexpr UINT kSplashMs = 2500;
inline constexpr int IDC_ABOUT_VERSION = 787;
inline constexpr int IDC_ABOUT_DATE = 788;
inline constexpr int IDC_ABOUT_EDITION = 789;

class AboutBox {
public:
    // The program's one about box, whose fonts go into `cache`; closing the splash posts
    // UM_TOGGLEUNIT with `splashUnit` (the front panel's 5, the mixer's 1).
    AboutBox(ResourceCache& cache, WORD splashUnit);
    ~AboutBox();
    AboutBox(const AboutBox&) = delete;
    AboutBox& operator=(const AboutBox&) = delete;

    // Nothing while the splash is up.
    void Show(HWND owner, HINSTANCE instance);
    // The splash's timer, 0 when the splash could not be made.
    UINT ShowSplash(HWND frame, HINSTANCE instance);
    void CloseSplash(HWND splash);
    BOOL DlgProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);

    BOOL IsSplashUp() const { return m_splash; }

private:
    void Paint(HWND dialog);
    void PostClose(HWND dialog);

    ResourceCache& m_cache;
    WORD m_splashUnit;
    FARPROC m_procInstance = nullptr;
    HFONT m_font;
    BOOL m_look = FALSE;
    HBITMAP m_bitmap;
    BOOL m_splash = FALSE;
};

// The about dialog's procedure: hands everything to the program's about box.
BOOL AboutDlgProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
