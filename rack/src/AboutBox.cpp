/*
 * Runs the "ABOUT" dialog in two roles, as a modal box and as a modeless splash on a timer. A free
 * dialog procedure forwards messages to the current AboutBox through a global pointer. Both roles
 * share the font, bitmap and procedure instance, so Show does nothing while m_splash is set. That
 * flag also decides whether OK ends the modal loop or asks the parent window to close the splash.
 */
#include "rack/AboutBox.h"

#include "platform/Bitmaps.h"
#include "platform/Input.h"
#include "platform/Painting.h"
#include "platform/Windows.h"
#include "rack/ProgramInstance.h"
#include "rack/QorDialog.h"
#include "rack/RackUnit.h"
#include "rack/ResourceCache.h"

namespace {

constexpr COLORREF kTextGreen = RGB(0, 255, 0);
constexpr int kAboutFontPoints = 8;

AboutBox* g_aboutBox = nullptr;

} // namespace

AboutBox::AboutBox(ResourceCache& cache, WORD splashUnit)
    : m_cache(cache)
    , m_splashUnit(splashUnit)
{
    g_aboutBox = this;
}

// Only the object still registered clears the pointer, so an older one dying does not cut off a
// newer one.
AboutBox::~AboutBox()
{
    if (g_aboutBox == this)
        g_aboutBox = nullptr;
}

BOOL AboutDlgProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return g_aboutBox ? g_aboutBox->DlgProc(dialog, msg, wParam, lParam) : FALSE;
}

void AboutBox::Show(HWND owner, HINSTANCE instance)
{
    if (m_splash)
        return;
    // Must be set before the dialog exists, because WM_INITDIALOG reads it.
    m_look = TRUE;
    m_procInstance = MakeProcInstance(reinterpret_cast<FARPROC>(AboutDlgProc), instance);
    RunModalDialog(instance, "ABOUT", owner, reinterpret_cast<DLGPROC>(m_procInstance));
    // The modal loop has destroyed the dialog by now, so the procedure instance is no longer
    // called.
    FreeProcInstance(m_procInstance);
    m_procInstance = nullptr;
}

UINT AboutBox::ShowSplash(HWND frame, HINSTANCE instance)
{
    m_look = TRUE;
    m_splash = TRUE;
    m_procInstance = MakeProcInstance(reinterpret_cast<FARPROC>(AboutDlgProc), instance);
    HWND splash = CreateQorDialog(instance, "ABOUT", frame, reinterpret_cast<DLGPROC>(m_procInstance));
    // A splash that never came up must not keep the about box away.
    if (!splash) {
        m_splash = FALSE;
        FreeProcInstance(m_procInstance);
        m_procInstance = nullptr;
        return 0;
    }
    // Zero is also what a failed timer gives; the splash is then up with m_splash set.
    return SetTimer(splash, kSplashTimer, kSplashMs, nullptr);
}

void AboutBox::CloseSplash(HWND splash)
{
    m_splash = FALSE;
    if (IsWindow(splash)) {
        // DestroyWindow sends WM_DESTROY through DlgProc before it returns, so the procedure
        // instance may be freed only after this block.
        KillTimer(splash, kSplashTimer);
        DestroyWindow(splash);
    }
    if (m_procInstance) {
        FreeProcInstance(m_procInstance);
        m_procInstance = nullptr;
    }
}

BOOL AboutBox::DlgProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_INITDIALOG:
        if (m_look) {
            m_font = m_cache.AddFont(kAboutFontPoints, "Helv", FALSE);
            for (int id : { IDC_ABOUT_VERSION, IDC_ABOUT_DATE, IDC_ABOUT_EDITION })
                SendDlgItemMessage(dialog, id, WM_SETFONT, m_font.value, TRUE);
            m_bitmap = LoadBitmap(ProgramInstance(), "BRABOUT");
            if (m_bitmap) {
                BITMAP size;
                GetObject(m_bitmap, sizeof size, &size);
                // Fits the outer window to the bitmap; the flags make the null window and the zero
                // position count for nothing.
                SetWindowPos(dialog, HWND(), 0, 0, size.bmWidth, size.bmHeight, SWP_NOMOVE | SWP_NOZORDER);
            }
        }
        SetFocus(GetDlgItem(dialog, IDOK));
        return 1;
    case WM_PAINT:
        Paint(dialog);
        return 1;
    case WM_CTLCOLOR: {
        DefWindowProc(dialog, msg, wParam, lParam);
        HDC dc(wParam);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, kTextGreen);
        // A stock brush belongs to the system, so nobody has to delete it.
        return HBRUSH(GetStockObject(BLACK_BRUSH)).value;
    }
    case WM_COMMAND:
        if (wParam != IDOK)
            return 0;
        // The splash has no modal loop of its own, and EndModalDialog ignores its window: it would
        // end whichever loop is running.
        if (m_splash)
            PostClose(dialog);
        else
            EndModalDialog(dialog, 1);
        return 1;
    case WM_TIMER:
        // The timer repeats until CloseSplash kills it, so the parent may get this request more
        // than once.
        PostClose(dialog);
        return 1;
    case WM_DESTROY:
        if (m_bitmap)
            DeleteObject(m_bitmap);
        m_bitmap = HBITMAP();
        // A splash destroyed with its frame never reaches CloseSplash.
        m_splash = FALSE;
        return 0;
    default:
        return 0;
    }
}

void AboutBox::Paint(HWND dialog)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(dialog, &paint);
    // Without a bitmap nothing is drawn, but BeginPaint and EndPaint must still run or WM_PAINT
    // would keep coming.
    if (m_look && m_bitmap) {
        HDC memory = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(memory, m_bitmap);
        BITMAP size;
        GetObject(m_bitmap, sizeof size, &size);
        POINT extent { size.bmWidth, size.bmHeight };
        // The bitmap's size is in device pixels, while BitBlt takes logical units.
        DPtoLP(dc, &extent, 1);
        BitBlt(dc, 0, 0, extent.x, extent.y, memory, 0, 0, SRCCOPY);
        // Takes m_bitmap out of the memory context, so that WM_DESTROY can delete it.
        SelectObject(memory, old);
        DeleteDC(memory);
    }
    EndPaint(dialog, &paint);
}

// Posted rather than sent, so the dialog's current message is finished before the parent acts on
// it.
void AboutBox::PostClose(HWND dialog)
{
    PostMessage(GetParent(dialog), UM_TOGGLEUNIT, m_splashUnit, MAKELPARAM(dialog.value, 0));
}
