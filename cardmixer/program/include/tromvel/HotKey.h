#pragma once
// The global key combination that brings the mixer to the front: Ctrl with a letter or digit, and
// optionally Alt and Shift. The hot-key library watches the keyboard; the "Hot Key" dialog
// changes the combination and stores it in [Hot Key] of TROMVEL.INI.

#include "platform/Dialogs.h"

namespace tromvel {

inline constexpr UINT UM_HOTKEY = WM_USER + 1;
inline constexpr int16_t kDefaultHotKey = 'L';

// GAINTAP's calls, bound by name from the loaded library.
struct GaintapCalls {
    BYTE (*HOOKSET)(int code, HWND window, int key, int ctrl, int alt, int shift) = nullptr;
    void (*SETHOOK)() = nullptr;
    void (*REMOVEHOOK)() = nullptr;
};
// False, with nothing bound, when one of the three is missing.
[[nodiscard]] bool BindGaintap(HINSTANCE library);

class HotKey {
public:
    // Reads the stored combination and arms the library for the frame.
    explicit HotKey(HWND frame);
    ~HotKey();
    HotKey(const HotKey&) = delete;
    HotKey& operator=(const HotKey&) = delete;

    // The modal "Hot Key" dialog.
    void ShowDialog(HWND frame, HINSTANCE instance);
    BOOL DlgProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);

    int16_t key;
    int16_t ctrl = 1;
    int16_t alt;
    int16_t shift;
    BYTE hooked = 0;

private:
    void CheckTypedKey(HWND dialog);
    BOOL Accept(HWND dialog);
    void ShowKey(HWND dialog);
};

BOOL HotKeyDlgProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);

} // namespace tromvel
