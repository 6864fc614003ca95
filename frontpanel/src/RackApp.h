#pragma once
// The front panel's application object: its five rack units stacked in the frame "QRAK", the
// frame's messages and commands, opening, closing and moving units, and the unit order kept in
// BRISANTA.INI.

#include "rack/RackFrameApp.h"
#include "rack/RackUnit.h"

#include "platform/Rects.h"

#include <array>
#include <functional>
#include <memory>

inline constexpr int kUnitCount = 5;
inline constexpr UINT UM_APPLYCMDLINE = WM_USER + 11;
// UM_TOGGLEUNIT's wParam that closes the start-up splash.
inline constexpr WPARAM kSplashToggle = 5;
inline constexpr UINT kAboutCommand = 100;
inline constexpr const char* kFrameClassName = "QRAK";

// Makes unit `number` (0 main panel, 1 mixer, 2 CD, 3 wave, 4 MIDI); null for a unit the program
// does not have, which the rack then leaves out.
using UnitFactory = std::function<std::unique_ptr<RackUnit>(int number, HINSTANCE instance)>;

class RackApp : public RackFrameApp {
public:
    // Builds the units in the order 0, 4, 2, 1, 3.
    RackApp(HINSTANCE instance, const UnitFactory& factory);
    ~RackApp() override;

    BOOL RegisterClasses() override;
    BOOL CreateFrame(LPCSTR commandLine, int showCommand) override;
    BOOL QueryClose() override;
    RackUnit* Unit(int number) override;

    // 0 when a unit refused to close; n = 0 closes the program.
    BOOL ToggleUnit(int number);
    void FitFrame(HWND frame, const RECT& rect);
    BOOL OnCommand(UINT id);
    // Closes units 1 to 4 and opens those the command line names, in its order; the frame is then
    // shown. A null or empty line only shows the frame.
    void ApplyCommandLine(int showCommand, LPCSTR commandLine);
    LRESULT WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

    int FootHeight() const { return m_footHeight; }
    int LastOpened() const { return m_lastOpened; }

private:
    BOOL OpenUnitAt(int number, int top, RECT& rect);
    int LowestBottomExcept(int number);
    void PaintFeet(HWND hwnd);
    BOOL DispatchCommand(UINT id);

    std::array<std::unique_ptr<RackUnit>, kUnitCount> m_units;
    HBITMAP m_foot;
    int m_footWidth = 0;
    int m_footHeight = 0;
    HINSTANCE m_instance;
    FARPROC m_slotProc = nullptr;
    int m_lastOpened = 0;
    BOOL m_inCommand = FALSE;
};

// The frame's window procedure (export 1).
LRESULT RackFrameWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
