/*
 * Draws the panel doors as child windows that share one memory DC and one timer. CreateDoor loads
 * the closed picture and makes the window; Start draws a first frame at once and sets the timer
 * when no other door is running. A tick goes through DoorTimerProc and OnTimer to DrawFrame, which
 * draws the current picture and moves the index on. The wave and MIDI doors loop until Stop, while
 * the CD door runs once and calls Stop itself. Both free procedures find the animator through
 * FrontPanel().doors, so windows and ticks reach it only while that pointer is set.
 */
#include "DoorAnimator.h"

#include "FrontPanel.h"

#include "rack/ResourceCache.h"

#include "platform/Bitmaps.h"
#include "platform/Dialogs.h"
#include "platform/Gdi.h"
#include "platform/Input.h"
#include "platform/Painting.h"
#include "platform/Rects.h"
#include "platform/Strings.h"
#include "platform/Text.h"
#include "platform/Windows.h"

#include <cstdio>

namespace {

struct DoorLook {
    // The closed picture bears this name alone; a frame adds one digit, as in CDDOOR0 to CDDOOR7.
    const char* prefix;
    POINT window; // in the panel
    POINT frame; // wave, MIDI: inside the door window; CD: where the window goes while it moves
    int frameCount;
};
constexpr DoorLook kLooks[kDoorCount] = {
    { "CDDOOR", { 66, 7 }, { 39, 3 }, 8 },
    { "DATDOOR", { 64, 8 }, { 16, 24 }, 8 },
    { "MIDDOOR", { 62, 7 }, { 30, 30 }, 2 },
};

constexpr int kDoorIdBase = 200;
constexpr UINT kDoorTimerId = 1;
constexpr int kCaptionHeight = 12;
constexpr COLORREF kSilver = RGB(0xC0, 0xC0, 0xC0);
constexpr int kCaptionFontPixels = 9;
constexpr int kLabelTextChars = 146;

// The CD panel's controls whose texts the moving door carries, and the LED whose place takes "TRACK".
constexpr int kCdLabelIds[] = { 737, 780, 785, 722 };
constexpr int kCdModeLabel = 737;
constexpr int kCdTrackLed = 605;
constexpr int kFirstDimmedFrame = 4;
// Frames 5, 6 and 7 leave this band free of labels: left edge per frame, then the right edge.
constexpr int kClipFirstFrame = 5;
// Indexed by frame minus kClipFirstFrame: frame 6 takes entry 1 and leaves out x from 10 up to
// 313. A larger CD frame count needs more entries here.
constexpr int kClipLeft[] = { 15, 10, 6 };
constexpr int kClipRight[] = { 308, 313, 313 };
constexpr int kClipBottom = 60;

void BlitBitmap(HDC target, int x, int y, int width, int height, HDC memory, HBITMAP bitmap)
{
    // A bitmap can be selected into one DC at a time and not be deleted while selected, so the old
    // one goes back right after the copy.
    HGDIOBJ previous = SelectObject(memory, bitmap);
    BitBlt(target, x, y, width, height, memory, 0, 0, SRCCOPY);
    SelectObject(memory, previous);
}

SIZE BitmapSize(HBITMAP bitmap)
{
    BITMAP info {};
    // A picture that failed to load counts as 0 by 0, so the callers need no check of their own.
    if (!bitmap || !GetObject(bitmap, sizeof info, &info))
        return { 0, 0 };
    return { info.bmWidth, info.bmHeight };
}

} // namespace

DoorAnimator::DoorAnimator(HINSTANCE instance)
    : m_memory(CreateCompatibleDC(HDC()))
    , m_instance(instance)
{
}

DoorAnimator::~DoorAnimator()
{
    // The doors go before the DC, because stopping a running wave or MIDI door still draws through
    // m_memory.
    for (int door = 0; door < kDoorCount; ++door)
        DestroyDoor(door);
    if (m_timer)
        KillTimer(HWND(), m_timer);
    if (m_memory)
        DeleteDC(m_memory);
}

BOOL DoorAnimator::RegisterClass(HINSTANCE instance)
{
    WNDCLASS door {};
    door.lpfnWndProc = &AnimWndProc;
    // Room for one WORD per window: the door number that CreateDoor stores and Paint reads back.
    door.cbWndExtra = 2;
    door.hInstance = instance;
    door.hCursor = LoadCursor(HINSTANCE(), IDC_ARROW);
    door.lpszClassName = kDoorClassName;
    return ::RegisterClass(&door) != 0 && m_memory;
}

BOOL DoorAnimator::Init()
{
    // Needs FrontPanel().cache to be set already. The font is taken from the cache, and the
    // destructor does not delete it.
    m_captionFont = FrontPanel().cache->AddFont(kCaptionFontPixels, "Small Fonts", TRUE);
    return 1;
}

void DoorAnimator::LoadFrames(int door, int count)
{
    Door& d = m_doors[door];
    d.frames.resize(static_cast<size_t>(kLooks[door].frameCount));
    char name[16];
    for (int i = 0; i < count; ++i) {
        // Filled slots are kept, which reuses the last CD frame that Stop leaves after opening.
        if (d.frames[static_cast<size_t>(i)])
            continue;
        // One character holds the frame number, so this naming reaches ten frames at most.
        std::snprintf(name, sizeof name, "%s%c", kLooks[door].prefix, '0' + i);
        d.frames[static_cast<size_t>(i)] = LoadBitmap(m_instance, name);
    }
    // Frame 0 gives the size used for drawing all frames of the door.
    const SIZE size = BitmapSize(d.frames.empty() ? HBITMAP() : d.frames[0]);
    d.frameWidth = size.cx;
    d.frameHeight = size.cy;
}

void DoorAnimator::DeleteFrames(int door, bool keepLast)
{
    Door& d = m_doors[door];
    for (size_t i = 0; i < d.frames.size(); ++i) {
        if (keepLast && i + 1 == d.frames.size())
            continue;
        if (d.frames[i])
            DeleteObject(d.frames[i]);
        // The slot stays in the vector as null, so LoadFrames can fill it again and DrawFrame
        // skips it.
        d.frames[i] = HBITMAP();
    }
}

void DoorAnimator::CreateDoor(int door, HWND panel)
{
    Door& d = m_doors[door];
    const DoorLook& look = kLooks[door];
    d.closed = LoadBitmap(m_instance, look.prefix);
    // The CD frames wait until Start, since the panel's current texts are drawn into them there.
    if (door == kCdDoor)
        m_cdOpening = FALSE;
    else
        LoadFrames(door, look.frameCount);
    const SIZE closed = BitmapSize(d.closed);
    if (door == kWaveDoor) {
        m_caption[0] = '\0';
        // Centres the caption over the frame area, so the frames must be loaded by now. With
        // frame.y 24 and a height of 12 it covers rows 12 to 24.
        m_captionRect.left = (closed.cx - d.frameWidth) / 2;
        m_captionRect.right = m_captionRect.left + d.frameWidth;
        m_captionRect.bottom = look.frame.y;
        m_captionRect.top = m_captionRect.bottom - kCaptionHeight;
    }
    d.window = CreateWindow(kDoorClassName, "", WS_CHILD | WS_VISIBLE, look.window.x, look.window.y, closed.cx,
        closed.cy, panel, HMENU(static_cast<WORD>(kDoorIdBase + door)), m_instance, nullptr);
    // Must be stored before the first WM_PAINT, as Paint chooses the picture by it.
    if (d.window)
        SetWindowWord(d.window, 0, static_cast<WORD>(door));
    d.current = 0;
    // Without a closed picture the door stays kNone, and Start then never sets it running.
    d.state = d.closed ? DoorState::kShown : DoorState::kNone;
}

void DoorAnimator::DestroyDoor(int door)
{
    Door& d = m_doors[door];
    // Stopping comes first, while window and frames still exist, and takes the door out of the
    // shared running count.
    if (d.state == DoorState::kRunning)
        Stop(door);
    DeleteFrames(door, false);
    d.frames.clear();
    if (d.closed)
        DeleteObject(d.closed);
    d.closed = HBITMAP();
    // The panel may have destroyed its child window already.
    if (IsWindow(d.window))
        DestroyWindow(d.window);
    d.window = HWND();
    d.state = DoorState::kNone;
}

void DoorAnimator::Start(int door, BOOL open)
{
    Door& d = m_doors[door];
    d.current = 0;
    if (door == kCdDoor) {
        // Ends a movement under way while m_cdOpening still holds its old direction; the new one
        // is set further down, before DrawFrame needs it.
        if (d.state == DoorState::kRunning)
            Stop(door);
        LoadFrames(door, kLooks[door].frameCount);
        DrawCdLabels(GetParent(d.window));
        // Opening moves the window to the sliding place and runs frames 0 to 7. Closing leaves the
        // window where opening put it and runs from 7 down to 0.
        if (open)
            MoveWindow(d.window, kLooks[door].frame.x, kLooks[door].frame.y, d.frameWidth, d.frameHeight, FALSE);
        else
            d.current = kLooks[door].frameCount - 1;
        m_cdOpening = open;
    }
    DrawFrame(door);
    // A door already running is not counted twice; for a looping door Start then just begins again
    // at frame 0.
    if (d.state == DoorState::kShown) {
        d.state = DoorState::kRunning;
        // Windows may choose its own id for a timer without a window, so the returned one is kept
        // for KillTimer.
        if (m_running++ == 0)
            m_timer = SetTimer(HWND(), kDoorTimerId, kDoorTimerMs, &DoorTimerProc);
    }
}

void DoorAnimator::Stop(int door)
{
    Door& d = m_doors[door];
    if (d.state == DoorState::kRunning) {
        d.state = DoorState::kShown;
        // The timer ends with the last running door; the others still depend on it.
        if (--m_running == 0 && m_timer) {
            KillTimer(HWND(), m_timer);
            m_timer = 0;
        }
    }
    d.current = 0;
    if (door != kCdDoor) {
        // A looping door comes to rest on frame 0, whichever frame it had reached.
        if (IsWindow(d.window) && !d.frames.empty() && d.frames[0]) {
            HDC dc = GetDC(d.window);
            BlitBitmap(dc, kLooks[door].frame.x, kLooks[door].frame.y, d.frameWidth, d.frameHeight, m_memory,
                d.frames[0]);
            ReleaseDC(d.window, dc);
        }
        return;
    }
    // After closing, the window returns to its closed place and size. Its old rectangle is taken
    // before the move and converted to panel coordinates, so that the panel repaints what the
    // sliding door had covered.
    if (!m_cdOpening && IsWindow(d.window)) {
        RECT covered;
        GetWindowRect(d.window, &covered);
        HWND panel = GetParent(d.window);
        ScreenToClient(panel, reinterpret_cast<POINT*>(&covered.left));
        ScreenToClient(panel, reinterpret_cast<POINT*>(&covered.right));
        const SIZE closed = BitmapSize(d.closed);
        MoveWindow(d.window, kLooks[door].window.x, kLooks[door].window.y, closed.cx, closed.cy, FALSE);
        InvalidateRect(panel, &covered, TRUE);
        InvalidateRect(d.window, nullptr, TRUE);
    }
    // An open door keeps its last frame because Paint shows it; after closing, no frame is needed.
    DeleteFrames(door, m_cdOpening != FALSE);
}

void DoorAnimator::DrawFrame(int door)
{
    Door& d = m_doors[door];
    if (d.frames.empty() || d.current < 0 || d.current >= static_cast<int>(d.frames.size()))
        return;
    if (IsWindow(d.window) && d.frames[static_cast<size_t>(d.current)]) {
        const POINT at = door == kCdDoor ? POINT { 0, 0 } : kLooks[door].frame;
        HDC dc = GetDC(d.window);
        BlitBitmap(dc, at.x, at.y, d.frameWidth, d.frameHeight, m_memory, d.frames[static_cast<size_t>(d.current)]);
        ReleaseDC(d.window, dc);
    }
    const int count = kLooks[door].frameCount;
    if (door != kCdDoor) {
        // Wraps to the start: with the two MIDI frames, 1 becomes (1 + 1) % 2 = 0.
        d.current = (d.current + 1) % count;
        return;
    }
    d.current += m_cdOpening ? 1 : -1;
    // Opening ends when the index reaches 8 and closing when it reaches -1, in the same call that
    // drew the final picture.
    if (d.current >= count || d.current < 0)
        Stop(door);
}

void DoorAnimator::OnTimer()
{
    for (int door = 0; door < kDoorCount; ++door) {
        if (m_doors[door].state == DoorState::kRunning)
            DrawFrame(door);
    }
}

// Draws the labels into the frame bitmaps themselves before the door moves, so that a tick has to
// copy just one picture.
void DoorAnimator::DrawCdLabels(HWND panel)
{
    Door& d = m_doors[kCdDoor];
    if (!IsWindow(panel))
        return;
    const POINT origin = kLooks[kCdDoor].frame;
    HDC screen = GetDC(HWND());
    // A DC of its own holds the frame, because BlitBitmap needs m_memory as the source for the
    // TRACK picture.
    HDC dc = CreateCompatibleDC(screen);
    ReleaseDC(HWND(), screen);
    SetBkMode(dc, TRANSPARENT);
    for (size_t i = 0; i < d.frames.size(); ++i) {
        if (!d.frames[i])
            continue;
        HGDIOBJ previous = SelectObject(dc, d.frames[i]);
        const int index = static_cast<int>(i);
        if (index >= kClipFirstFrame) {
            const int clip = index - kClipFirstFrame;
            ExcludeClipRect(dc, kClipLeft[clip], 0, kClipRight[clip], kClipBottom);
        }
        for (int id : kCdLabelIds) {
            if (HWND control = GetDlgItem(panel, id))
                DrawLabel(dc, control, origin, id == kCdModeLabel && index >= kFirstDimmedFrame);
        }
        if (HWND led = GetDlgItem(panel, kCdTrackLed)) {
            HBITMAP track = FrontPanel().cache->AddBitmap("TRACK");
            RECT place;
            GetWindowRect(led, &place);
            ScreenToClient(panel, reinterpret_cast<POINT*>(&place.left));
            const SIZE size = BitmapSize(track);
            BlitBitmap(dc, place.left - origin.x, place.top - origin.y, size.cx, size.cy, m_memory, track);
        }
        // Lifts the exclusion before the next frame; otherwise the bands would add up in this
        // shared DC.
        SelectClipRgn(dc, HRGN());
        SelectObject(dc, previous);
    }
    DeleteDC(dc);
}

void DoorAnimator::DrawLabel(HDC dc, HWND control, POINT doorOrigin, bool dimmed)
{
    char text[kLabelTextChars] = "";
    GetWindowText(control, text, sizeof text);
    const DWORD style = static_cast<DWORD>(GetWindowLong(control, GWL_STYLE));
    RECT r;
    GetWindowRect(control, &r);
    HWND panel = GetParent(control);
    ScreenToClient(panel, reinterpret_cast<POINT*>(&r.left));
    ScreenToClient(panel, reinterpret_cast<POINT*>(&r.right));
    // Turns panel coordinates into bitmap coordinates: with the CD origin at 39, a control at x
    // 100 lands at 61, or at 60 when style bit 0x0001 is clear.
    OffsetRect(&r, -doorOrigin.x - ((style & 0x0001) ? 0 : 1), -doorOrigin.y);
    InflateRect(&r, -1, -1);
    if (style & 0x0070)
        r.right -= 11;
    HFONT font(static_cast<WORD>(SendMessage(control, WM_GETFONT, 0, 0)));
    HFONT made;
    // A control that reports no font uses the system font; a small one is made for it here and
    // deleted below. A font the control does report is left alone.
    if (!font) {
        LOGFONT system {};
        GetObject(GetStockObject(SYSTEM_FONT), sizeof system, &system);
        lstrcpy(system.lfFaceName, "Helv");
        system.lfHeight = 8;
        system.lfWeight = 400;
        system.lfQuality = PROOF_QUALITY;
        system.lfPitchAndFamily = 0x20;
        made = CreateFontIndirect(&system);
        font = made;
    }
    HGDIOBJ previous = SelectObject(dc, font);
    const UINT format = DT_SINGLELINE | DT_CENTER | DT_VCENTER;
    // Unless style bit 0x0004 is set, the text is drawn twice: first in white, or silver when
    // dimmed, then in black one pixel to the right and down, which gives it a light edge.
    if (!(style & 0x0004)) {
        SetTextColor(dc, dimmed ? kSilver : RGB(255, 255, 255));
        DrawText(dc, text, -1, &r, format);
        OffsetRect(&r, 1, 1);
    }
    SetTextColor(dc, RGB(0, 0, 0));
    DrawText(dc, text, -1, &r, format);
    SelectObject(dc, previous);
    if (made)
        DeleteObject(made);
}

void DoorAnimator::SetCaption(LPCSTR text)
{
    // Null counts as empty, and longer texts are cut to 13 characters. CreateDoor clears the
    // caption, so set it after the wave door exists.
    lstrcpyn(m_caption, text ? text : "", sizeof m_caption);
    if (IsWindow(m_doors[kWaveDoor].window))
        InvalidateRect(m_doors[kWaveDoor].window, &m_captionRect, TRUE);
}

void DoorAnimator::Paint(HWND hwnd)
{
    const int door = static_cast<int>(GetWindowWord(hwnd, 0));
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(hwnd, &paint);
    if (door >= 0 && door < kDoorCount) {
        Door& d = m_doors[door];
        HBITMAP shown = d.closed;
        // Holds from the start of opening until closing begins, so a repaint in mid-slide shows
        // the final frame until the next tick.
        if (door == kCdDoor && m_cdOpening && !d.frames.empty() && d.frames.back())
            shown = d.frames.back();
        RECT client;
        GetClientRect(hwnd, &client);
        BlitBitmap(dc, 0, 0, client.right, client.bottom, m_memory, shown);
        if (door == kWaveDoor && m_caption[0]) {
            HGDIOBJ previous = SelectObject(dc, m_captionFont);
            SetTextColor(dc, kSilver);
            SetBkColor(dc, RGB(0, 0, 0));
            SetBkMode(dc, OPAQUE);
            DrawText(dc, m_caption, -1, &m_captionRect, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX);
            SelectObject(dc, previous);
        }
    }
    // Runs for an unknown door number too, since WM_PAINT would keep coming if the area were not
    // validated.
    EndPaint(hwnd, &paint);
}

LRESULT DoorAnimator::WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_PAINT:
        Paint(hwnd);
        return 0;
    case WM_DESTROY:
        if (m_running == 0 && m_timer) {
            KillTimer(HWND(), m_timer);
            m_timer = 0;
        }
        return 0;
    default:
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

void DoorTimerProc(HWND, UINT, UINT, DWORD)
{
    if (DoorAnimator* doors = FrontPanel().doors)
        doors->OnTimer();
}

LRESULT AnimWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (DoorAnimator* doors = FrontPanel().doors)
        return doors->WndProc(hwnd, msg, wParam, lParam);
    // Without an animator the window still needs the default answers, or creating it would fail.
    return DefWindowProc(hwnd, msg, wParam, lParam);
}
