/*
 * Stacks up to five units in one frame window and keeps the frame just large enough for them.
 * Units are opened from the top down with a strip for the feet under each, and toggling one closes
 * the gap it leaves or adds it at the bottom. Unit 0 stands for the program itself: if it cannot
 * open, the start fails, and toggling it closes everything. The window procedure routes commands
 * to units, and a command line is shared through the front panel's context only while units are
 * being opened with it.
 */
#include "RackApp.h"

#include "CommandLine.h"
#include "DoorAnimator.h"
#include "FrontPanel.h"
#include "LedMeter.h"

#include "cardmixer/MixerPanel.h"
#include "rack/AboutBox.h"
#include "rack/QorDialog.h"
#include "rack/ResourceCache.h"
#include "rack/Settings.h"
#include "rack/WindowObject.h"

#include "platform/Bitmaps.h"
#include "platform/Dialogs.h"
#include "platform/Gdi.h"
#include "platform/Input.h"
#include "platform/Menus.h"
#include "platform/Painting.h"
#include "platform/SystemMetrics.h"
#include "platform/Windows.h"

#include <algorithm>
#include <optional>

namespace {

constexpr int kFrameX = 10;
constexpr int kFrameY = 5;
constexpr int kFrameWidthQuarterUnits = 315;
constexpr int kFootInset = 50;
constexpr int kOrderEntries = 4;

// Commands handed to a unit: the first and last id of each range and the id left out of it.
struct CommandRange {
    UINT first;
    UINT last;
    UINT skipped;
    int unit;
};
constexpr CommandRange kUnitCommands[] = {
    { 901, 911, 907, 3 },
    { 931, 941, 937, 4 },
    { 951, 962, 957, 2 },
};
// Falls inside the range of unit 2, which thus leaves out two ids, this one and its toggle.
constexpr UINT kSkippedCdCommand = 954;

struct ToggleCommand {
    UINT id;
    int unit;
};
// 907, 937 and 957 are the ids left out of the ranges above, so a toggle is handled by the frame
// and not passed to the unit's own command handler.
constexpr ToggleCommand kToggleCommands[] = { { 907, 3 }, { 937, 4 }, { 957, 2 }, { 970, 1 }, { 990, 0 } };
constexpr UINT kHelpCommand = 900;

} // namespace

RackApp::RackApp(HINSTANCE instance, const UnitFactory& factory)
    : RackFrameApp(kBrisantaCaption, "BRISANTA.HLP")
    , m_instance(instance)
{
    // The units are made in this order but stored under their own numbers. The factory may give
    // null for a unit, so users of a slot other than the main unit's test it first.
    for (int number : { 0, 4, 2, 1, 3 })
        m_units[static_cast<size_t>(number)] = factory(number, instance);
}

RackApp::~RackApp()
{
    for (auto& unit : m_units)
        unit.reset();
    if (m_slotProc)
        FreeProcInstance(m_slotProc);
}

RackUnit* RackApp::Unit(int number)
{
    // Null stands both for a number out of range and for a unit the program lacks, so callers need
    // one test for both.
    if (number < 0 || number >= kUnitCount)
        return nullptr;
    return m_units[static_cast<size_t>(number)].get();
}

BOOL RackApp::RegisterClasses()
{
    WNDCLASS frame {};
    frame.style = CS_DBLCLKS;
    frame.lpfnWndProc = &RackFrameWndProc;
    frame.hInstance = m_instance;
    frame.hIcon = LoadIcon(m_instance, "RAK");
    frame.hCursor = LoadCursor(HINSTANCE(), IDC_ARROW);
    frame.hbrBackground = GetStockObject(BLACK_BRUSH);
    frame.lpszClassName = kFrameClassName;
    BOOL ok = RegisterClass(&frame) != 0;
    // From here a failure skips the registrations joined to `ok`, while the three after them are
    // tried in any case. A missing wave unit is no failure.
    ok = ok && FrontPanel().doors->RegisterClass(m_instance);
    // The wave unit registers the engines' notice window class for both player units.
    RackUnit* wave = Unit(3);
    ok = ok && (!wave || wave->RegisterClasses());
    const BOOL meter = RegisterObjectClass(kMeterClassName, 0, HICON(), LoadCursor(HINSTANCE(), IDC_ARROW),
                           GetStockObject(BLACK_BRUSH), nullptr, 0, 0)
        != 0;
    const BOOL base = RegisterRakBaseClass();
    const BOOL dialogs = RegisterQorDlgClass(m_instance);
    return ok && meter && base && dialogs;
}

// The unit must exist. The rectangle is written only on success, so after a failure the caller
// still has the one from before.
BOOL RackApp::OpenUnitAt(int number, int top, RECT& rect)
{
    RackUnit* unit = Unit(number);
    if (!unit->Open(Frame(), top))
        return FALSE;
    unit->GetRect(&rect);
    return TRUE;
}

BOOL RackApp::CreateFrame(LPCSTR commandLine, int showCommand)
{
    const DWORD baseUnits = GetDialogBaseUnits();
    m_slotProc = MakeProcInstance(reinterpret_cast<FARPROC>(&RakSlotDlgProc), m_instance);
    if (!m_slotProc)
        return 0;
    // Lives until this function returns, because the shared context points at it while the units
    // open.
    std::optional<CommandLine> parsed;
    if (commandLine && *commandLine)
        parsed.emplace(commandLine);
    FrontPanelContext& program = FrontPanel();
    m_foot = program.cache->AddBitmap("FOOT");
    BITMAP foot {};
    if (m_foot && GetObject(m_foot, sizeof foot, &foot)) {
        m_footWidth = foot.bmWidth;
        m_footHeight = foot.bmHeight;
    }
    // A horizontal dialog unit is a quarter of the base width: a base of 8 gives 8 * 315 / 4 = 630
    // pixels. The height starts at 0 and is set by FitFrame as units open.
    const HWND frame = CreateWindow(kFrameClassName, kBrisantaCaption, WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
        kFrameX, kFrameY, LOWORD(baseUnits) * kFrameWidthQuarterUnits / 4, 0, HWND(), HMENU(), m_instance, nullptr);
    if (!frame)
        return 0;
    InsertMenu(GetSystemMenu(frame, FALSE), static_cast<UINT>(-1), MF_BYPOSITION, kAboutCommand,
        "&About Brisanta...");
    SetAccelerators(LoadAccelerators(m_instance, "BRACCEL"));
    SetFrame(frame);
    program.about->ShowSplash(frame, m_instance);
    if (!program.doors->Init())
        return 0;

    int order[kUnitCount] = { 0, 1, 2, 3, 4 };
    // An order from the command line replaces all five places. The saved one covers only the last
    // four, so unit 0 stays first.
    if (const auto given = parsed ? parsed->Order() : std::nullopt)
        std::copy(given->begin(), given->end(), order);
    else
        Settings::ReadList(kMainSettings, kComponentOrderKey, &order[1], kOrderEntries);
    program.commandLine = parsed ? &*parsed : nullptr;
    // Every unit is prepared before the first one opens.
    for (auto& unit : m_units) {
        if (unit)
            unit->Prepare(frame, commandLine, showCommand);
    }
    BOOL ok = 1;
    int top = 0;
    RECT rect {};
    for (int position = 0; position < kUnitCount; ++position) {
        int number = order[position];
        // A bad number becomes 0. In the first place that opens the main unit; further down the
        // next test drops it, which also passes over the zeros QueryClose saves for unused places.
        if (number < 0 || number >= kUnitCount)
            number = 0;
        if (position > 0 && number == 0)
            continue;
        RackUnit* unit = Unit(number);
        // A unit the program lacks is left out; a unit named twice opens at its first place.
        if (!unit || (position > 0 && unit->IsOpen()))
            continue;
        // With a bottom at 100 and feet 12 high, the next unit opens at 112. A unit that fails
        // leaves `top` alone, so the next one takes its place; only unit 0 failing makes the whole
        // start fail.
        if (OpenUnitAt(number, top, rect))
            top = rect.bottom + m_footHeight;
        else if (number == 0)
            ok = 0;
        if (!unit->IsOpen())
            ReportOpenFailure(number);
        // After a failed open the rectangle is still that of the last unit that opened, so the
        // frame keeps its size.
        FitFrame(frame, rect);
        // The frame is shown after the first fit rather than at creation, when it has no height.
        if (!IsWindowVisible(frame))
            ShowWindow(frame, showCommand);
        // The frame first: its background would cover the panel painted before it.
        UpdateWindow(frame);
        if (unit->IsOpen())
            UpdateWindow(unit->Panel());
        m_lastOpened = number;
    }
    if (ok)
        AfterCreateFrame();
    // The parsed line is about to go out of scope, so the shared pointer must not keep its
    // address. The early returns above come before the pointer is set.
    program.commandLine = nullptr;
    return ok;
}

// Gives -1 when no other unit is open, which callers must turn into a position of their own: 0 for
// a unit to open, and 0 for the height left after a close.
int RackApp::LowestBottomExcept(int number)
{
    int lowest = -1;
    for (int other = 0; other < kUnitCount; ++other) {
        RackUnit* unit = Unit(other);
        if (other == number || !unit || !unit->IsOpen())
            continue;
        RECT rect;
        unit->GetRect(&rect);
        lowest = std::max(lowest, static_cast<int>(rect.bottom));
    }
    return lowest;
}

BOOL RackApp::ToggleUnit(int number)
{
    // The frame is destroyed only when all units agreed to close; otherwise 0 is returned and the
    // program goes on.
    if (number == 0) {
        const BOOL closed = QueryClose();
        if (closed)
            DestroyWindow(Frame());
        return closed;
    }
    RackUnit* unit = Unit(number);
    if (!unit)
        return 1;
    if (unit->IsOpen()) {
        RECT rect;
        unit->GetRect(&rect);
        // Worked out before the close, while the unit still has its place. For a unit from 100 to
        // 200 with feet of 10, the limit is 210 and the shift 110, so the unit below moves from
        // 210 to 100.
        const int limit = rect.bottom + m_footHeight;
        const int shift = limit - rect.top;
        if (!unit->Close())
            return 0;
        for (int other = 0; other < kUnitCount; ++other) {
            RackUnit* below = Unit(other);
            if (other == number || !below || !below->IsOpen())
                continue;
            RECT place;
            below->GetRect(&place);
            if (place.top >= limit)
                below->MoveTo(place.top - shift);
        }
        RECT fit {};
        // The width is taken from the unit just closed, so the frame stays as wide as before even
        // if no other unit is open.
        fit.right = rect.right;
        fit.bottom = std::max(LowestBottomExcept(number), 0);
        FitFrame(Frame(), fit);
        return 1;
    }
    // A unit opened again goes to the bottom of the stack, not to its former place.
    const int lowest = LowestBottomExcept(number);
    const int top = lowest < 0 ? 0 : lowest + m_footHeight;
    RECT rect {};
    if (OpenUnitAt(number, top, rect))
        FitFrame(Frame(), rect);
    if (!unit->IsOpen())
        ReportOpenFailure(number);
    return 1;
}

void RackApp::FitFrame(HWND frame, const RECT& rect)
{
    // The rectangle is measured inside the frame, so borders and caption are added here, and so is
    // the strip for the lowest unit's feet. Callers must not include that strip.
    const int width = rect.right + 2 * GetSystemMetrics(SM_CXBORDER);
    const int height = rect.bottom + GetSystemMetrics(SM_CYBORDER) + GetSystemMetrics(SM_CYCAPTION) + m_footHeight;
    // Changing the normal rectangle instead of the window itself lets a minimised frame stay
    // minimised and take the new size when restored. The length must be set before the call that
    // fills the structure.
    WINDOWPLACEMENT placement {};
    placement.length = sizeof placement;
    GetWindowPlacement(frame, &placement);
    placement.rcNormalPosition.right = placement.rcNormalPosition.left + width;
    placement.rcNormalPosition.bottom = placement.rcNormalPosition.top + height;
    SetWindowPlacement(frame, &placement);
}

BOOL RackApp::QueryClose()
{
    // Noted before anything closes, because each close moves the units below it and the order
    // could no longer be read. A closed or absent unit keeps -1.
    int tops[kUnitCount];
    for (int number = 0; number < kUnitCount; ++number) {
        RackUnit* unit = Unit(number);
        tops[number] = -1;
        if (unit && unit->IsOpen()) {
            RECT rect;
            unit->GetRect(&rect);
            tops[number] = rect.top;
        }
    }
    // Top-down: each position takes the unit with the smallest top below the previous one's.
    int order[kUnitCount] = {};
    // Starting at -1 lets in a unit at top 0 but no closed one. Tops of 0, 300, 100, -1 and 200
    // give the order 0, 2, 4, 1, and the last entry stays 0.
    int previousTop = -1;
    for (int& entry : order) {
        int chosen = -1;
        for (int number = 0; number < kUnitCount; ++number) {
            if (tops[number] > previousTop && (chosen < 0 || tops[number] < tops[chosen]))
                chosen = number;
        }
        if (chosen < 0)
            break;
        entry = chosen;
        previousTop = tops[chosen];
    }
    for (int number = kUnitCount - 1; number >= 1; --number) {
        RackUnit* unit = Unit(number);
        if (!unit || !unit->IsOpen())
            continue;
        // The first refusal ends the closing: units with higher numbers are already closed and
        // stay so, and no order is saved. A minimised frame is restored so that the user can see
        // the unit that refused.
        if (!ToggleUnit(number)) {
            if (IsIconic(Frame()))
                SendMessage(Frame(), WM_SYSCOMMAND, SC_RESTORE, 0);
            return 0;
        }
    }
    if (RackUnit* main = Unit(0))
        main->Close();
    // Saved only once the closing has gone through. The first place is left out, matching how
    // CreateFrame reads the list.
    Settings::WriteList(kMainSettings, kComponentOrderKey, &order[1], kOrderEntries);
    return 1;
}

void RackApp::ApplyCommandLine(int showCommand, LPCSTR commandLine)
{
    const HWND frame = Frame();
    if (!commandLine || !*commandLine) {
        ShowWindow(frame, showCommand);
        return;
    }
    const CommandLine parsed(commandLine);
    FrontPanelContext& program = FrontPanel();
    // Points at a local, so it is cleared again at the end; the units opened below look up their
    // lists through it.
    program.commandLine = &parsed;
    // The units but the main one are closed first, so that they open again in the new order and
    // take their lists from the new line.
    for (int number = 1; number < kUnitCount; ++number) {
        RackUnit* unit = Unit(number);
        if (unit && unit->IsOpen())
            ToggleUnit(number);
    }
    RECT rect {};
    Unit(0)->GetRect(&rect);
    int top = rect.bottom + m_footHeight;
    // Without an order in the line, no unit is opened again here.
    if (const auto order = parsed.Order()) {
        for (int position = 1; position < kUnitCount; ++position) {
            const int number = (*order)[static_cast<size_t>(position)];
            RackUnit* unit = Unit(number);
            // A unit that refused to close, or is named twice, stays where it is.
            if (number == 0 || !unit || unit->IsOpen())
                continue;
            if (OpenUnitAt(number, top, rect))
                top = rect.bottom + m_footHeight;
        }
    }
    // `top` already includes the feet of the last unit, and FitFrame adds them once more. With a
    // top of 212 and feet of 12 the bottom passed on is 200.
    rect.bottom = top - m_footHeight;
    FitFrame(frame, rect);
    ShowWindow(frame, showCommand);
    program.commandLine = nullptr;
}

BOOL RackApp::OnCommand(UINT id)
{
    // A command that comes while another is handled (a player waiting for its engine) is dropped.
    if (m_inCommand)
        return 0;
    m_inCommand = TRUE;
    const BOOL result = DispatchCommand(id);
    m_inCommand = FALSE;
    return result;
}

BOOL RackApp::DispatchCommand(UINT id)
{
    // Help and the toggles are looked up before the ranges. A left-out id that matches no toggle,
    // such as 954, falls through to 0, as does a command for a missing unit.
    if (id == kHelpCommand) {
        ShowHelpContents();
        return 1;
    }
    for (const ToggleCommand& toggle : kToggleCommands) {
        if (toggle.id == id)
            return ToggleUnit(toggle.unit);
    }
    for (const CommandRange& range : kUnitCommands) {
        if (id < range.first || id > range.last || id == range.skipped || id == kSkippedCdCommand)
            continue;
        RackUnit* unit = Unit(range.unit);
        return unit ? unit->OnCommand(id) : 0;
    }
    return 0;
}

void RackApp::PaintFeet(HWND hwnd)
{
    // BeginPaint and EndPaint run even when there is no foot picture, since otherwise the area
    // would stay invalid and paint messages would keep coming.
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(hwnd, &paint);
    if (m_foot) {
        HDC memory = CreateCompatibleDC(dc);
        HGDIOBJ previous = SelectObject(memory, m_foot);
        for (int number = 0; number < kUnitCount; ++number) {
            RackUnit* unit = Unit(number);
            if (!unit || !unit->IsOpen())
                continue;
            RECT rect;
            unit->GetRect(&rect);
            // Each foot is centred 50 pixels in from a side: a unit starting at 0 with a foot 20
            // wide gets its left foot at 40. They are drawn in the strip the layout leaves under
            // each unit.
            for (int centre : { rect.left + kFootInset, rect.right - kFootInset })
                BitBlt(dc, centre - m_footWidth / 2, rect.bottom, m_footWidth, m_footHeight, memory, 0, 0, SRCCOPY);
        }
        // The foot picture is taken out of the memory context before that is deleted, as a bitmap
        // can be selected into only one context at a time.
        SelectObject(memory, previous);
        DeleteDC(memory);
    }
    EndPaint(hwnd, &paint);
}

LRESULT RackApp::WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_COMMAND:
        OnCommand(wParam);
        return 0;
    case WM_SYSCOMMAND:
        if (wParam == kAboutCommand) {
            FrontPanel().about->Show(hwnd, m_instance);
            return 0;
        }
        return DefWindowProc(hwnd, msg, wParam, lParam);
    case UM_TOGGLEUNIT:
        // The unsigned comparison leaves out negative values too, so only 0 to 4 are taken as unit
        // numbers.
        if (wParam < static_cast<WPARAM>(kUnitCount))
            ToggleUnit(static_cast<int>(wParam));
        else if (wParam == kSplashToggle) {
            const HWND splash(LOWORD(static_cast<uint64_t>(lParam)));
            if (IsWindow(splash))
                FrontPanel().about->CloseSplash(splash);
        }
        return 0;
    // The text is passed as a bare pointer and must stay valid until the message has been handled.
    case UM_APPLYCMDLINE:
        ApplyCommandLine(static_cast<int>(wParam), reinterpret_cast<LPCSTR>(lParam));
        return 0;
    case WM_ACTIVATE:
        // `wParam` is 0 when the frame loses activation, so the mixer is refreshed only on gaining
        // it.
        if (RackUnit* mixer = Unit(1); wParam && mixer && mixer->IsOpen())
            cardmixer::RefreshMixerPanel();
        // The focus still follows the activation.
        return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_PAINT:
        PaintFeet(hwnd);
        return 0;
    case WM_ACTIVATEAPP:
        if (RackUnit* midi = Unit(4))
            midi->ActivateApp(hwnd, static_cast<BOOL>(wParam), HTASK(LOWORD(static_cast<uint64_t>(lParam))));
        return 0;
    case WM_CLOSE:
        OnClose();
        return 0;
    case WM_ENDSESSION:
        OnEndSession(wParam);
        return 0;
    case WM_DESTROY:
        OnDestroy();
        return 0;
    case WM_COMPACTING:
        return OnCompacting(wParam);
    case WM_NCDESTROY:
        OnNcDestroy();
        return DefWindowProc(hwnd, msg, wParam, lParam);
    default:
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

// Messages that arrive while no program object is set get the system's default handling.
LRESULT RackFrameWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    RackApp* app = FrontPanel().app;
    if (!app)
        return DefWindowProc(hwnd, msg, wParam, lParam);
    return app->WndProc(hwnd, msg, wParam, lParam);
}
