/*
 * Runs the main window: it builds the panes and the mixer, hands messages to the object concerned,
 * and turns commands into document, transport and dialog calls. OnCreate sets up help and panes
 * first, then the slave link decides between joining a master and starting alone. WndProc offers
 * messages to the slave link, then to help, then to its own switch. Song changes and transport
 * codes arrive as messages and are broadcast to the children. OnDestroy saves the settings while
 * window and song still exist, then closes the devices and ends the transport.
 */
#include "MainFrame.h"

#include "PaneLook.h"

#include "sequencer/app/DialogKit.h"
#include "sequencer/app/RecentFiles.h"
#include "sequencer/app/SequencerObjects.h"
#include "sequencer/app/SlaveLink.h"
#include "sequencer/app/SongDocument.h"
#include "sequencer/app/TransportIds.h"

#include "sequencer/app/mixer/MidiInputDialog.h"
#include "sequencer/app/mixer/MixerWindow.h"

#include "engine/MetronomeConfig.h"
#include "engine/Song.h"
#include "sequencer/core/DisplayTimer.h"
#include "sequencer/core/MessageBoxes.h"
#include "sequencer/core/SequencerClient.h"
#include "sequencer/core/SettingsStore.h"
#include "sequencer/core/SongChange.h"
#include "sequencer/transport/MidiDevices.h"
#include "sequencer/transport/TransportCommands.h"
#include "sequencer/transport/TransportStart.h"

#include "engine/EngineClient.h"
#include "engine/EngineImports.h"
#include "platform/Bitmaps.h"
#include "platform/Help.h"
#include "platform/Input.h"
#include "platform/Menus.h"
#include "platform/MessageBox.h"
#include "platform/Multimedia.h"
#include "platform/Shell.h"
#include "platform/Strings.h"
#include "platform/SystemMetrics.h"
#include "platform/Tasks.h"
#include "platform/Painting.h"
#include "platform/Windows.h"
#include "rack/ProgramInstance.h"
#include "rack/WindowHelpers.h"
#include "rack/WindowObject.h"

#include <cstring>
#include <new>

namespace {

// Menu and accelerator commands.
constexpr WPARAM IDM_NEW = 13001;
constexpr WPARAM IDM_OPEN = 13002;
constexpr WPARAM IDM_SAVE = 13003;
constexpr WPARAM IDM_SAVE_AS = 13004;
constexpr WPARAM IDM_EXIT = 13005;
constexpr WPARAM IDM_METRONOME = 13201;
constexpr WPARAM IDM_SAVE_SETTINGS = 13202;
constexpr WPARAM IDM_THRU = 13203;
constexpr WPARAM IDM_RECORD_KEY = 14001;
constexpr WPARAM IDM_REWIND_KEY = 14002;
constexpr WPARAM IDM_PLAY_KEY = 14005;
constexpr WPARAM IDM_PAUSE_KEY = 14009;
constexpr WPARAM IDM_FORWARD_KEY = 14010;
constexpr WPARAM IDM_PLAY_OR_STOP = 14013;

// The panes above and below the mixer strips.
constexpr int kPanesHeight = 64;

// One of these bits is enough for OnActivateApp to treat the transport as idle and give up the
// devices.
constexpr uint16_t kIdleFlags = TS_STOPPED | TS_STOPPING | TS_PAUSED;
// Only the starting room of the batch; OnSize moves at most three windows.
constexpr int kDeferredWindows = 5;
// The columns at a pane's right edge that its face's bevel is drawn in.
constexpr int kPaneEdgeColumns = 2;
constexpr size_t kDropNameSize = 144;

Song& CurrentSong()
{
    return TheSong();
}

bool OutputOpen()
{
    return (EngShared().engDeviceFlags & DEV_MIDIOUT) != 0;
}

bool MidiIsWave()
{
    return ReadSettingInt(CFG_MIDI_IS_WAVE, 0) != 0;
}

bool ActiveWindowIsOurs()
{
    // Tasks are compared, not windows, so a dialog of this program counts as ours too.
    const HWND active = GetActiveWindow();
    return active && GetWindowTask(active) == GetCurrentTask();
}

void CheckItem(HWND hwnd, UINT id, bool on)
{
    CheckMenuItem(GetMenu(hwnd), id, MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED));
}

void ReportOpenedDevices(HWND hwnd, uint16_t result)
{
    // One message at most is shown, and a failure outranks a missing device. With both
    // ODR_NO_OUTPUT and ODR_NO_INPUT set, only the missing output is reported.
    if (result & (ODR_INPUT_FAILED | ODR_PORT_FAILED)) {
        if (MessageBoxId(hwnd, IDS_MIDI_NOT_RESPONDING, MB_YESNO | MB_ICONQUESTION, 0) == IDYES)
            SendMessage(hwnd, WM_COMMAND, IDM_MIDI_INPUT, 0);
    } else if (result & ODR_NO_OUTPUT)
        MessageBoxId(hwnd, IDS_NO_MIDI_OUT_DEVICES, MB_ICONEXCLAMATION, 0);
    else if (result & ODR_NO_INPUT)
        MessageBoxId(hwnd, IDS_NO_MIDI_IN_DEVICES, MB_ICONEXCLAMATION, 0);
}

} // namespace

BOOL RegisterMainClass(HINSTANCE instance, LPCSTR menuName)
{
    // A system colour number plus one stands in for a brush handle in a window class, so there is
    // no brush to delete.
    return RegisterObjectClass(kMainClassName, CS_BYTEALIGNCLIENT, LoadIcon(instance, "APPICON"),
        LoadCursor(HINSTANCE(), IDC_ARROW), HBRUSH(static_cast<WORD>(COLOR_BTNFACE + 1)), menuName, 0, 0);
}

HWND MainFrame::CreateFrame(LPCSTR commandLine)
{
    // Stored before Create, because WM_CREATE arrives inside that call and OnCreate passes the
    // line to the slave link.
    m_commandLine = commandLine;
    const int width = kMixerStrips * kStripPitch + kCaptionColumnWidth + 2 * GetSystemMetrics(SM_CXBORDER);
    const int height = kMixerHeight + GetSystemMetrics(SM_CYMENU) + GetSystemMetrics(SM_CYCAPTION)
        + GetSystemMetrics(SM_CYBORDER) + kPanesHeight;
    // Clipping the children keeps the frame's face, erased after a dialog over it closes, off the
    // panes' displays that were repainted before it.
    return Create(kMainClassName, "", WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN, CW_USEDEFAULT,
        CW_USEDEFAULT, width, height, HWND(), HMENU(), nullptr);
}

// Both objects are allocated before either window is made, so a failed allocation leaves no single
// pane behind. Each object is parked directly before its own dialog is created, and these pairs
// have to stay together.
bool MainFrame::CreatePanes(HWND hwnd)
{
    m_transportPane.reset(new (std::nothrow) TransportPane());
    m_statusPane.reset(new (std::nothrow) StatusPane());
    if (!m_transportPane || !m_statusPane)
        return false;
    ParkDialogObject(m_transportPane.get());
    CreateSequencerDialog(ProgramInstance(), MAKEINTRESOURCE(IDD_TRANSPORT_PANE), hwnd, Objects().slotProc);
    ParkDialogObject(m_statusPane.get());
    CreateSequencerDialog(ProgramInstance(), MAKEINTRESOURCE(IDD_STATUS_PANE), hwnd, Objects().slotProc);
    // Needs both dialogs to have been created, since it hands one pane the other's window.
    m_transportPane->SetStatusPane(m_statusPane->Window());
    return true;
}

// Stacks the transport pane, the mixer and the status pane at full width and moves them in one
// batch. With a height of 400 and panes of 40 and 24, the transport pane sits at 0, the status
// pane at 376, and the mixer gets the 336 between them. Panes keep their own heights, so these can
// be read while the moves are still pending.
void MainFrame::OnSize(HWND, int width, int height)
{
    const HWND transport = m_transportPane ? m_transportPane->Window() : HWND();
    const HWND status = m_statusPane ? m_statusPane->Window() : HWND();
    HDWP batch = BeginDeferWindowPos(kDeferredWindows);
    const UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
    for (HWND pane : { transport, status }) {
        if (!pane)
            continue;
        RECT old;
        GetClientRect(pane, &old);
        // Marks the old right edge before the move. When the pane grows wider, the bevel drawn
        // there would otherwise stay behind in the middle of it.
        old.left = old.right - kPaneEdgeColumns;
        InvalidateRect(pane, &old, FALSE);
        RECT own;
        GetWindowRect(pane, &own);
        const int paneHeight = own.bottom - own.top;
        // The batch handle may change with each call, so the returned one has to be carried on.
        batch = DeferWindowPos(batch, pane, HWND(), 0, pane == transport ? 0 : height - paneHeight, width, paneHeight, flags);
    }
    // The mixer fills the room between the panes.
    if (const HWND mixer = MixerHandle()) {
        RECT top {};
        RECT bottom { 0, height, 0, height };
        if (transport)
            GetWindowRect(transport, &top);
        if (status) {
            GetWindowRect(status, &bottom);
            bottom.top = height - (bottom.bottom - bottom.top);
        }
        const int topHeight = top.bottom - top.top;
        batch = DeferWindowPos(batch, mixer, HWND(), 0, topHeight, width, bottom.top - topHeight, flags);
    }
    EndDeferWindowPos(batch);
}

// Builds everything inside the window. FALSE becomes -1 for WM_CREATE, which makes the window's
// creation fail.
BOOL MainFrame::OnCreate(HWND hwnd)
{
    EngineClient* client = SequencerClient();
    // OnActivateApp returns early while this handle is null, so device handling on activation
    // starts from here.
    client->mainWindow = hwnd;
    m_help.reset(new (std::nothrow) HelpManager(hwnd));
    if (!m_help || !CreatePanes(hwnd))
        return FALSE;
    SlaveLink& link = *Objects().slave;
    // When the link attaches to a master, this function shows no splash, opens no mixer window and
    // accepts no dropped files.
    if (link.Attach(hwnd, m_commandLine)) {
        if (!OutputOpen()) {
            const bool wave = MidiIsWave();
            // With MIDI set to wave, only the output is requested, and the devices are closed
            // again once the result has been reported.
            ReportOpenedDevices(hwnd, OpenDevices(OD_MIDIOUT | OD_REPORT_OUT | (wave ? 0 : OD_MIDIIN | OD_REPORT_IN)));
            if (wave)
                CloseDevices();
        }
    } else {
        if (!OutputOpen())
            ReportOpenedDevices(hwnd, OpenDevices(OD_MIDIIN | OD_MIDIOUT | OD_REPORT_IN | OD_REPORT_OUT));
        // The object is kept after the splash is shown; OnAbout takes a non-null m_about as the
        // sign that a splash has to be ended.
        m_about.reset(new (std::nothrow) AboutDialog());
        if (!m_about)
            return FALSE;
        if (const HWND splash = m_about->ShowSplash(hwnd))
            SetWindowPos(splash, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOREDRAW);
        if (!OpenMixerWindow(hwnd))
            return FALSE;
        DragAcceptFiles(hwnd, TRUE);
    }
    const HMENU menu = GetMenu(hwnd);
    char format[64] = {};
    GetMenuString(menu, IDM_ABOUT, format, sizeof format, MF_BYCOMMAND);
    char text[96];
    // The menu's own text serves as the format into which the product name is put. The item keeps
    // its id, so the command still works.
    wsprintf(text, format, kProductName);
    ModifyMenu(menu, IDM_ABOUT, MF_BYCOMMAND | MF_STRING, IDM_ABOUT, text);
    Song& song = CurrentSong();
    // Without stored values, saving the settings starts on and the metronome starts off. The menu
    // checks are set from the values just read.
    song.metronome->saveSettings = static_cast<uint16_t>(ReadSettingInt(CFG_SAVE_SETTINGS, 1));
    CheckItem(hwnd, IDM_SAVE_SETTINGS, song.metronome->saveSettings != 0);
    song.metronome->enabled = static_cast<uint16_t>(ReadSettingInt(CFG_METRONOME, 0));
    CheckItem(hwnd, IDM_METRONOME, song.metronome->enabled != 0);
    RECT area;
    GetClientRect(hwnd, &area);
    // Places the panes and any mixer now that they exist, without waiting for a size message.
    OnSize(hwnd, area.right, area.bottom);
    return TRUE;
}

// A nonzero answer from the slave link or from help ends the message; zero lets it go on into the
// switch. Both are tested for null, and m_help is indeed null before OnCreate and after OnDestroy,
// while messages still arrive. Cases that break instead of returning also get the default
// handling.
LRESULT MainFrame::WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (SlaveLink* link = Objects().slave) {
        if (LRESULT answer = link->OnMessage(hwnd, message, wParam, lParam))
            return answer;
    }
    if (m_help) {
        if (LRESULT answer = m_help->OnHelpMessage(message, wParam))
            return answer;
    }
    switch (message) {
    case WM_CREATE:
        return OnCreate(hwnd) ? 0 : -1;
    case WM_DESTROY:
        OnDestroy(hwnd);
        return 0;
    case WM_ACTIVATE:
        if (m_help)
            m_help->OnActivate(hwnd, wParam, lParam);
        return 0;
    case WM_SETCURSOR:
        if (m_help)
            return m_help->OnSetCursor(hwnd, wParam, lParam);
        break;
    case WM_MOUSEMOVE:
        if (m_help)
            m_help->OnMouseMove(hwnd);
        return 0;
    case WM_MENUSELECT:
        if (m_help) {
            // The flags are in the low word of lParam and the menu handle in the high word.
            const UINT flags = LOWORD(lParam);
            m_help->OnMenuSelect(HMENU(HIWORD(lParam)), static_cast<UINT>(wParam), flags);
        }
        return 0;
    case WM_NCPAINT:
        if (m_help) {
            m_help->OnNcPaint(hwnd);
            return 0;
        }
        break;
    case WM_SETFOCUS:
        // While the splash or box exists it gets the focus back, so the keyboard keeps working in
        // it.
        if (m_about && m_about->Window() && IsWindow(m_about->Window()))
            SetFocus(m_about->Window());
        return 0;
    case WM_SIZE:
        // Minimising is left out, as laying out for an empty client area would squash the mixer.
        if (wParam == SIZE_RESTORED || wParam == SIZE_MAXIMIZED)
            OnSize(hwnd, LOWORD(lParam), HIWORD(lParam));
        return 0;
    case WM_WININICHANGE:
        // The cached brush is dropped before the children hear of the change, so none of them
        // repaints with the old colour. A null section name means that anything may have changed.
        if (!lParam || lstrcmpi(reinterpret_cast<LPCSTR>(lParam), "colors") == 0)
            ForgetButtonFaceBrush();
        BroadcastToChildren(hwnd, message, wParam, lParam);
        break;
    case WM_NCDESTROY:
        ForgetButtonFaceBrush();
        break;
    case WM_CLOSE:
        if (QueryClose(false))
            DestroyWindow(hwnd);
        return 0;
    case WM_QUERYENDSESSION:
        // The answer tells the system whether the session may end; the window is destroyed only at
        // WM_ENDSESSION.
        return QueryClose(true);
    case WM_ENDSESSION:
        // A zero wParam means the session goes on after all, so the window stays.
        if (wParam)
            DestroyWindow(hwnd);
        return 0;
    case WM_ACTIVATEAPP:
        OnActivateApp(hwnd, static_cast<BOOL>(wParam), HTASK(LOWORD(lParam)));
        return 0;
    case WM_COMPACTING:
    case WM_INITMENUPOPUP:
        return 0;
    case WM_COMMAND:
        OnCommand(hwnd, wParam, HWND(LOWORD(lParam)), HIWORD(lParam));
        return 0;
    case WM_SYSCOMMAND:
        // The low four bits of a system command are used by Windows itself and have to be masked
        // off. Returning without the default handling keeps the screen saver from starting during
        // playback.
        if ((wParam & 0xFFF0) == SC_SCREENSAVE && (CurrentSong().transport.flags & TS_PLAYING))
            return 1;
        break;
    case WM_TIMER:
        if (wParam == kDisplayTimer)
            OnTransport(hwnd, UMT_TICK);
        return 0;
    case WM_DROPFILES:
        OnDropFiles(hwnd, HDROP(static_cast<WORD>(wParam)));
        return 0;
    case MM_MIM_ERROR:
    case MM_MIM_LONGERROR:
        RestartMidiIn(message, wParam);
        return 0;
    case UM_SONGCHANGED:
        OnSongChanged(hwnd, lParam);
        return 0;
    case UM_TRANSPORT:
        OnTransport(hwnd, wParam);
        return 0;
    case UM_SHOWTEMPO:
        if (m_transportPane && m_transportPane->Window())
            SendDlgItemMessage(m_transportPane->Window(), IDC_TEMPO, CM_SETVALUE, 0, lParam);
        return 0;
    case UM_SETPOSITION:
        if (m_transportPane && m_transportPane->Window())
            SendMessage(m_transportPane->Window(), message, wParam, lParam);
        break;
    case UM_OPENREQUEST:
        return OnOpenRequest(hwnd, static_cast<int>(wParam), reinterpret_cast<LPCSTR>(lParam));
    default:
        break;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

void MainFrame::SendButton(HWND hwnd, WPARAM id, WORD code, HWND control)
{
    // Packs control and code just as the WM_COMMAND case unpacks them, so a key command comes back
    // through WndProc and reaches the transport pane like a button's notification.
    SendMessage(hwnd, WM_COMMAND, id, MAKELPARAM(control.value, code));
}

void MainFrame::WindWhileHeld(HWND hwnd, WPARAM id, int virtualKey)
{
    SendButton(hwnd, id, CN_PRESSED, HWND());
    // The high bit is set while the key is down. The loop holds the caller until release, so a
    // press is always followed by its release code.
    while (GetAsyncKeyState(virtualKey) & 0x8000)
        SendButton(hwnd, id, CN_REPEAT, HWND());
    SendButton(hwnd, id, CN_RELEASED, HWND());
}

void MainFrame::OnCommand(HWND hwnd, WPARAM id, HWND control, WORD code)
{
    SongDocument& document = *Objects().document;
    Song& song = CurrentSong();
    switch (id) {
    case IDC_REWIND:
    case IDC_STOP:
    case IDC_PLAY:
    case IDC_PAUSE:
    case IDC_RECORD:
    case IDC_FORWARD:
        if (m_transportPane && m_transportPane->Window())
            SendMessage(m_transportPane->Window(), WM_COMMAND, id, MAKELPARAM(control.value, code));
        break;
    case IDM_NEW:
        // The question about unsaved changes comes first; cancelling it leaves the current song
        // alone.
        if (document.QuerySave(false) != QS_CANCELLED)
            document.New(false);
        break;
    case IDM_OPEN:
        document.OpenDialog();
        document.UpdateCaption();
        break;
    case IDM_SAVE:
        document.Save();
        document.UpdateCaption();
        break;
    case IDM_SAVE_AS:
        document.SaveAs(nullptr);
        document.UpdateCaption();
        break;
    case IDM_EXIT:
        if (QueryClose(false))
            DestroyWindow(hwnd);
        break;
    case IDM_RECENT_FIRST:
    case IDM_RECENT_FIRST + 1:
    case IDM_RECENT_FIRST + 2:
    case IDM_RECENT_FIRST + 3:
        if (RecentFiles* recent = Objects().recent)
            recent->OpenEntry(static_cast<UINT>(id));
        break;
    case IDM_METRONOME:
        song.metronome->enabled = song.metronome->enabled ? 0 : 1;
        // The transport is told the value already stored in the song, so both agree before the
        // menu check follows.
        TransportCommand(TC_METRONOME, song.metronome->enabled, nullptr);
        CheckItem(hwnd, IDM_METRONOME, song.metronome->enabled != 0);
        break;
    case IDM_SAVE_SETTINGS:
        song.metronome->saveSettings = song.metronome->saveSettings ? 0 : 1;
        CheckItem(hwnd, IDM_SAVE_SETTINGS, song.metronome->saveSettings != 0);
        break;
    case IDM_THRU:
        // No menu item carries the thru's check: its state reads as unchecked.
        TransportCommand(TC_THRU, (GetMenuState(GetMenu(hwnd), IDM_THRU, MF_BYCOMMAND) & MF_CHECKED) ? 0 : 1, nullptr);
        break;
    case IDM_MIDI_INPUT: {
        MidiInputDialog dialog;
        dialog.Run(hwnd);
        break;
    }
    case IDM_HELP_CONTENTS:
    case IDM_HELP_NOTHING:
    case IDM_ONE_LINE_HELP:
        if (m_help)
            m_help->OnCommand(hwnd, id);
        break;
    case IDM_ABOUT:
        OnAbout(hwnd);
        break;
    case IDM_RECORD_KEY:
        SendButton(hwnd, IDC_RECORD, CN_RELEASED, control);
        break;
    case IDM_REWIND_KEY:
        // If F4 is already up, nothing is sent. Without this test WindWhileHeld would still send a
        // press and a release, as it does for the forward key.
        if (GetAsyncKeyState(VK_F4) & 0x8000)
            WindWhileHeld(hwnd, IDC_REWIND, VK_F4);
        break;
    case IDM_PLAY_KEY:
        SendButton(hwnd, IDC_PLAY, CN_RELEASED, control);
        break;
    case IDM_STOP_FOR_NEW:
        SendButton(hwnd, IDC_STOP, CN_RELEASED, control);
        break;
    case IDM_PAUSE_KEY:
        SendButton(hwnd, IDC_PAUSE, CN_RELEASED, control);
        break;
    case IDM_FORWARD_KEY:
        WindWhileHeld(hwnd, IDC_FORWARD, VK_F9);
        break;
    case IDM_PLAY_OR_STOP:
        SendButton(
            hwnd, (song.transport.flags & (TS_PLAYING | TS_CLOCK_ONLY)) ? IDC_STOP : IDC_PLAY, CN_RELEASED, control);
        break;
    default:
        break;
    }
}

// Serves two purposes, told apart by m_about. If it is set, the command ends the splash; if it is
// null, the command came with no box present and runs the modal one.
void MainFrame::OnAbout(HWND hwnd)
{
    if (m_about) {
        if (m_about->Window() && IsWindow(m_about->Window()))
            DestroyWindow(m_about->Window());
        SetFocus(hwnd);
        m_about.reset();
    } else {
        m_about.reset(new (std::nothrow) AboutDialog());
        if (m_about)
            m_about->RunModal(hwnd);
        m_about.reset();
    }
    SetFocus(hwnd);
}

void MainFrame::OnSongChanged(HWND hwnd, LPARAM lParam)
{
    // lParam points to the sender's own structure, which has to stay valid until the transport and
    // all children have seen it.
    SongChange& change = *reinterpret_cast<SongChange*>(lParam);
    Song& song = CurrentSong();
    song.modified = 1;
    if (change.mask & CHG_EVENTS)
        song.ComputeLength();
    TransportCommand(TC_TRACK_CHANGE, 0, &change);
    BroadcastToChildren(hwnd, UM_SONGCHANGED, 0, lParam);
}

// Start and stop switch the display timer; other codes, ticks among them, are just passed on. The
// children are told first, then the slave link, both with the current position.
void MainFrame::OnTransport(HWND hwnd, WPARAM code)
{
    if (code == UMT_STOP)
        KillTimer(hwnd, kDisplayTimer);
    else if (code == UMT_START)
        SetTimer(hwnd, kDisplayTimer, kDisplayPeriodMs, nullptr);
    if (CurrentSong().transport.flags & TS_RECORDING)
        EngPoolRefill();
    BroadcastToChildren(hwnd, UM_TRANSPORT, code, reinterpret_cast<LPARAM>(CurrentSong().transport.position));
    if (SlaveLink* link = Objects().slave)
        link->UpdateStatus(hwnd, code, CurrentSong().transport.position);
}

// Opens the MIDI devices when the program becomes active and closes them when it is left with the
// transport idle. The client is registered on activation even if the later tests leave the devices
// alone, as they do while a device dialog is open.
void MainFrame::OnActivateApp(HWND hwnd, BOOL active, HTASK other)
{
    EngineClient* client = SequencerClient();
    if (active)
        EngRegisterClient(client);
    if (!client->mainWindow || Objects().deviceDialog)
        return;
    if (active) {
        if (OutputOpen())
            return;
        // With MIDI set to wave, activation opens the devices only if the active window really
        // belongs to this task.
        if (MidiIsWave() && !ActiveWindowIsOurs())
            return;
        (void)OpenDevices(OD_MIDIIN | OD_MIDIOUT | OD_REPORT_OUT | OD_QUIET_IN | OD_QUIET_OUT);
        // The children are told only when this call went on to open devices, not when the output
        // was already open.
        BroadcastToChildren(hwnd, WM_ACTIVATEAPP, TRUE, MAKELPARAM(other.value, 0));
        return;
    }
    // With none of the idle bits set the transport is running, so the devices stay open in the
    // background.
    if (!(CurrentSong().transport.flags & kIdleFlags) || !OutputOpen())
        return;
    const SlaveLink& link = *Objects().slave;
    // Switching to the master's task keeps the devices open. If no task was named, the task of the
    // active window is used instead.
    if (link.IsActive() && IsWindow(link.Master()) && !MidiIsWave()) {
        const HTASK activated = other ? other : GetWindowTask(GetActiveWindow());
        if (activated == GetWindowTask(link.Master()))
            return;
    }
    // No other task was named and the active window is still ours, so the program has not really
    // been left.
    if (ActiveWindowIsOurs() && !other)
        return;
    CloseDevices();
}

// Takes over a file from another start of the program. A program working under a master refuses
// with 0.
LRESULT MainFrame::OnOpenRequest(HWND hwnd, int showCommand, LPCSTR commandLine)
{
    if (Objects().slave->IsActive())
        return 0;
    // The sender's line ends with the sender: copy it before answering.
    char copy[kDocumentPathSize] = {};
    if (commandLine)
        lstrcpyn(copy, commandLine, sizeof copy);
    // Releases the sender before the file is opened, as that may take long or ask questions. After
    // this, commandLine may no longer be read, and the value returned at the end does not reach
    // the sender.
    ReplyMessage(1);
    SetActiveWindow(hwnd);
    if (showCommand)
        ShowWindow(hwnd, showCommand);
    if (copy[0])
        Objects().document->Open(copy, true);
    return 1;
}

void MainFrame::OnDropFiles(HWND hwnd, HDROP drop)
{
    char name[kDropNameSize] = {};
    // Only the first dropped file is taken. Its name is copied before DragFinish frees the drop's
    // memory.
    DragQueryFile(drop, 0, name, sizeof name);
    DragFinish(drop);
    SetActiveWindow(hwnd);
    Objects().document->Open(name, true);
}

BOOL MainFrame::QueryClose(bool endSession)
{
    // The slave link is asked first, and its refusal skips the save question. At the end of a
    // session it is not asked at all.
    if (!endSession && !Objects().slave->OnClose())
        return FALSE;
    return Objects().document->QuerySave(false) != QS_CANCELLED;
}

void MainFrame::OnDestroy(HWND hwnd)
{
    WinHelp(hwnd, "", HELP_QUIT, 0);
    Song& song = CurrentSong();
    // Written even when saving is off; otherwise switching it off would be forgotten by the next
    // start.
    WriteSettingInt(CFG_SAVE_SETTINGS, song.metronome->saveSettings);
    if (song.metronome->saveSettings) {
        WINDOWPLACEMENT placement;
        // GetWindowPlacement needs the structure's size filled in beforehand.
        placement.length = sizeof placement;
        GetWindowPlacement(hwnd, &placement);
        WindowPlacementRecord record;
        record.length = kWindowPlacementLength;
        record.flags = static_cast<int16_t>(placement.flags);
        // An icon is saved as the state it would return to: maximized if WPF_RESTORETOMAXIMIZED is
        // set, normal if not. The minimized state itself is not stored.
        const bool maximized = IsZoomed(hwnd) || (IsIconic(hwnd) && (placement.flags & WPF_RESTORETOMAXIMIZED));
        record.showCommand = maximized ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
        record.minimizedX = static_cast<int16_t>(placement.ptMinPosition.x);
        record.minimizedY = static_cast<int16_t>(placement.ptMinPosition.y);
        record.maximizedX = static_cast<int16_t>(placement.ptMaxPosition.x);
        record.maximizedY = static_cast<int16_t>(placement.ptMaxPosition.y);
        // The normal rectangle is saved for a maximized window too, so its restored size is not
        // lost.
        record.normalLeft = static_cast<int16_t>(placement.rcNormalPosition.left);
        record.normalTop = static_cast<int16_t>(placement.rcNormalPosition.top);
        record.normalRight = static_cast<int16_t>(placement.rcNormalPosition.right);
        record.normalBottom = static_cast<int16_t>(placement.rcNormalPosition.bottom);
        WriteSettingList(CFG_MAIN_WINDOW, record);
        WriteSettingInt(CFG_METRONOME, song.metronome->enabled);
    }
    // The manager's destructor reads the song's saveSettings and removes the hook, so it has to
    // run while the song still exists.
    m_help.reset();
    CloseDevices();
    TransportCommand(TC_EXIT, 0, nullptr);
    // From here on OnActivateApp returns before touching the devices, so a late activation cannot
    // open them again.
    SequencerClient()->mainWindow = HWND();
    PostQuitMessage(0);
}
