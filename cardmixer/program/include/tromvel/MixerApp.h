#pragma once
// TROMVEL's application object: the frame of class "QRAK" with its system-menu additions (About,
// Hot Key, Always on Top), the frame's messages, F6 and the hot key, around the one mixer panel.

#include "cardmixer/MixerPanel.h"
#include "rack/RackFrameApp.h"

#include <memory>

namespace tromvel {

inline constexpr UINT UM_APPLYCMDLINE = WM_USER + 11;
inline constexpr int kMinimumTrackSize = 10;

class MixerApp final : public RackFrameApp {
public:
    explicit MixerApp(HINSTANCE instance);
    ~MixerApp() override;

    BOOL RegisterClasses() override;
    BOOL CreateFrame(LPCSTR commandLine, int showCommand) override;
    BOOL QueryClose() override;
    RackUnit* Unit(int) override { return m_panel.get(); }

    LRESULT WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    BOOL OnCommand(UINT id);
    LRESULT OnSysCommand(HWND hwnd, WPARAM wParam, LPARAM lParam);
    void OnHotKey();

    [[nodiscard]] cardmixer::MixerPanel& Panel() const { return *m_panel; }

private:
    void FitFrameToPanel();

    std::unique_ptr<cardmixer::MixerPanel> m_panel;
    HINSTANCE m_instance;
    bool m_inCommand = false;
};

LRESULT MixerFrameWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// The program's start and run; the exit code.
int RunTromvel(HINSTANCE instance, LPSTR commandLine, int showCommand);
HINSTANCE GetAppInstance();
// The library's file version: major in the high word, minor in the low word; 1.0 when it cannot be
// read.
[[nodiscard]] DWORD GetControlLibraryVersion(HINSTANCE library);
// At least 1.11.
[[nodiscard]] bool ControlLibraryAcceptable(DWORD version);

} // namespace tromvel
