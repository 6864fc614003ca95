/*
 * The constructor fetches the pictures from the cache and records the panel in a file-wide
 * pointer, through which the free dialog procedure finds it. Open then gives the buttons their
 * pictures, while the logo is drawn by hand on WM_PAINT. Button releases end as a message posted
 * to the parent window or as a call for help, and messages not handled here go on to the base
 * class.
 */
#include "MainPanel.h"

#include "BrisantaIds.h"
#include "FrontPanel.h"
#include "RackApp.h"

#include "controls/Fadro.h"
#include "rack/ResourceCache.h"

#include "platform/Bitmaps.h"
#include "platform/Gdi.h"
#include "platform/Painting.h"
#include "platform/Windows.h"

namespace {

MainPanel* g_mainPanel = nullptr;

constexpr int kLogoX = 5;
constexpr int kFirstInertId = 785;
constexpr int kLastInertId = 989;

// The unit each switch toggles.
struct UnitButton {
    int id;
    WPARAM unit;
};
constexpr UnitButton kUnitButtons[] = {
    { IDC_MAIN_POWER, 0 }, { IDC_MAIN_MIDI, 4 }, { IDC_MAIN_DAT, 3 }, { IDC_MAIN_CD, 2 }, { IDC_MAIN_MIXER, 1 },
};

} // namespace

MainPanel::MainPanel(HINSTANCE instance)
    : RackUnit(instance)
{
    m_templateName = "MAINDLG";
    ResourceCache& cache = *FrontPanel().cache;
    const char* names[kPictureCount] = { "BHELP", "BMIX", "BCD", "BDAT", "BMIDI", "LOGO" };
    for (int i = 0; i < kPictureCount; ++i)
        m_pictures[i] = cache.AddBitmap(names[i]);
    g_mainPanel = this;
}

MainPanel::~MainPanel()
{
    // A panel built later may have taken over the pointer, so it is cleared only while it still
    // names this one.
    if (g_mainPanel == this)
        g_mainPanel = nullptr;
}

DLGPROC MainPanel::DialogProcAddress()
{
    return &MainPanelDlgProc;
}

BOOL MainPanel::Open(HWND frame, int top)
{
    if (!RackUnit::Open(frame, top))
        return 0;
    const struct {
        int id;
        Picture picture;
    } buttons[] = { { IDC_MAIN_HELP, kHelp }, { IDC_MAIN_MIXER, kMixer }, { IDC_MAIN_MIDI, kMidi },
        { IDC_MAIN_DAT, kDat }, { IDC_MAIN_CD, kCd } };
    for (const auto& button : buttons)
        SendDlgItemMessage(Panel(), button.id, CM_SETBITMAP, m_pictures[button.picture].value, 0);
    return 1;
}

BOOL MainPanel::OnButton(int id, WORD code)
{
    if (code != CN_RELEASED)
        return 0;
    for (const UnitButton& button : kUnitButtons) {
        if (button.id == id) {
            // Posting returns at once, so this handler does not wait for the parent to act on the
            // toggle.
            PostMessage(GetParent(Panel()), UM_TOGGLEUNIT, button.unit, 0);
            return 1;
        }
    }
    if (id == IDC_MAIN_HELP) {
        FrontPanel().app->ShowHelpContents();
        return 1;
    }
    // Ids from 785 to 989 that reach this point count as taken although nothing is done for them.
    return id >= kFirstInertId && id <= kLastInertId;
}

void MainPanel::Paint(HWND hwnd)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(hwnd, &paint);
    PaintBorder(hwnd, dc);
    BITMAP logo {};
    if (m_pictures[kLogo] && GetObject(m_pictures[kLogo], sizeof logo, &logo)) {
        RECT client;
        GetClientRect(hwnd, &client);
        HDC memory = CreateCompatibleDC(dc);
        HGDIOBJ previous = SelectObject(memory, m_pictures[kLogo]);
        // Centred by height: a client area 60 high and a logo of 40 give y = 10.
        BitBlt(dc, kLogoX, (client.bottom - logo.bmHeight) / 2, logo.bmWidth, logo.bmHeight, memory, 0, 0, SRCCOPY);
        SelectObject(memory, previous);
        DeleteDC(memory);
    }
    EndPaint(hwnd, &paint);
}

BOOL MainPanelDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    MainPanel* panel = g_mainPanel;
    if (!panel)
        return 0;
    switch (msg) {
    case WM_PAINT:
        panel->Paint(hwnd);
        return 0;
    case WM_COMMAND:
        // The id is the whole of wParam and the code lies in the high word of lParam, the 16-bit
        // packing of WM_COMMAND.
        panel->OnButton(static_cast<int>(wParam), HIWORD(static_cast<uint64_t>(lParam)));
        return 0;
    default:
        return panel->BaseDlgProc(hwnd, msg, wParam, lParam);
    }
}
