/*
 * Runs one player unit by joining an engine, a file list and a transport on a rack panel. Opening
 * goes from panel to transport to engine and ends with the command line's list; closing asks the
 * engine first and goes on only if it agrees. Menu and keyboard commands are turned into calls on
 * the transport or the list, while window messages are offered to the transport, then the list,
 * and reach the panel itself last.
 */
#include "PlayerPanel.h"

#include "BrisantaIds.h"
#include "CommandLine.h"
#include "CommandLineStart.h"
#include "FrontPanel.h"
#include "RackApp.h"

#include "controls/Fadro.h"
#include "rack/ResourceCache.h"

#include "platform/Dialogs.h"
#include "platform/Painting.h"
#include "platform/Windows.h"

namespace {

// A command's place after the unit's first.
enum CommandOffset : UINT {
    kRewind = 0,
    kStop = 1,
    kPlay = 2,
    kRecord = 3,
    kPause = 4,
    kForward = 5,
    kToggle = 6,
    kShowEngine = 7,
    kEditList = 8,
    kNext = 9,
    kPrevious = 10,
};

} // namespace

// The members are set up in the order the class declares them, not the order written here. The
// list is made with the engine's pointer and the transport with both, so moving those fields in
// the class would hand out null pointers.
PlayerPanel::PlayerPanel(HINSTANCE instance, const PlayerLook& look)
    : RackUnit(instance)
    , m_look(look)
    , m_engine(std::make_unique<SlaveEngine>(look.engineType))
    , m_list(look.makeList(m_engine.get(), instance))
    , m_transport(std::make_unique<Transport>(TRUE, m_engine.get(), m_list.get(), RAKS_STOPPED, TRUE))
    , m_pictures(std::make_unique<HBITMAP[]>(look.pictureCount))
{
    m_templateName = look.templateName;
    ResourceCache* cache = FrontPanel().cache;
    // Without a cache the handles stay null, but the array keeps its full length, so SetPictures
    // can still pair each handle with its control.
    for (size_t i = 0; i < look.pictureCount; ++i)
        m_pictures[i] = cache ? cache->AddBitmap(look.pictures[i].name) : HBITMAP();
}

PlayerPanel::~PlayerPanel()
{
    // The transport and the list point at the engine.
    m_transport.reset();
    m_list.reset();
    m_engine.reset();
}

void PlayerPanel::SetPictures(bool show)
{
    // Hiding sends a null handle to each control and keeps the pictures for the next showing.
    for (size_t i = 0; i < m_look.pictureCount; ++i)
        SendDlgItemMessage(Panel(), m_look.pictures[i].id, CM_SETBITMAP, show ? m_pictures[i].value : 0, 0);
}

void PlayerPanel::Dress()
{
    SetPictures(true);
    SendDlgItemMessage(Panel(), IDC_PLAY_LAMP, CM_SETLIGHT, 0, 0);
    SendDlgItemMessage(Panel(), IDC_PAUSE_LAMP, CM_SETLIGHT, 0, 0);
}

BOOL PlayerPanel::Open(HWND frame, int top)
{
    if (!RackUnit::Open(frame, top))
        return 0;
    Dress();
    m_transport->Init(Panel());
    // The panel and the transport are ready by now, and the command line is applied only after a
    // successful start because it may begin playing at once.
    if (!m_engine->Start(Panel())) {
        Close();
        return 0;
    }
    ApplyCommandLine();
    return 1;
}

void PlayerPanel::ApplyCommandLine()
{
    const CommandLine* line = FrontPanel().commandLine;
    const auto unit = static_cast<uint8_t>(m_look.index);
    char path[kMaxListPath + 1];
    // The unit also opens outside a start or a new command line, when the shared pointer is null;
    // then there is nothing to apply.
    if (!line || !line->Query(unit, CommandLineKind::ListFile, path))
        return;
    m_list->Load(Panel(), path);
    m_list->ClampCurrent();
    StartFromCommandLine(line, unit, *m_list, *m_transport);
}

BOOL PlayerPanel::Close()
{
    // A refusal returns before anything is taken down, so list and panel stay usable and the unit
    // remains open.
    if (!m_engine->Shutdown())
        return 0;
    m_list->Close();
    if (IsWindow(Panel()))
        Undress();
    return RackUnit::Close();
}

void PlayerPanel::ActivateApp(HWND, BOOL active, HTASK otherTask)
{
    m_engine->ForwardActivateApp(static_cast<WPARAM>(active), MAKELPARAM(otherTask.value, 0));
}

BOOL PlayerPanel::OnCommand(UINT id)
{
    // With a first command of 901, the ids 901 to 911 are taken and 907 is the toggle. Other ids
    // return 0, which tells the caller they were not handled.
    if (id < m_look.firstCommand || id > m_look.firstCommand + kPrevious)
        return 0;
    const UINT command = id - m_look.firstCommand;
    if (command == kToggle) {
        // Handled before the test for an open unit, since the toggle must also open a closed one.
        // A closed unit may have no panel to ask for its parent, so the frame then comes from the
        // program.
        HWND frame = IsWindow(Panel()) ? GetParent(Panel()) : FrontPanel().app ? FrontPanel().app->Frame() : HWND();
        // Posted, not called, so this method has returned before the frame starts to close the
        // unit.
        if (IsWindow(frame))
            PostMessage(frame, UM_TOGGLEUNIT, Index(), 0);
        return 1;
    }
    if (!IsOpen())
        return 1;
    switch (command) {
    case kRewind:
        m_transport->Rewind(CN_PRESSED);
        if (m_look.windReleases)
            m_transport->Rewind(CN_RELEASED);
        break;
    case kForward:
        m_transport->Forward(CN_PRESSED);
        if (m_look.windReleases)
            m_transport->Forward(CN_RELEASED);
        break;
    case kStop: m_transport->Stop(); break;
    case kPlay: m_transport->UserPlay(); break;
    case kRecord: m_transport->Record(); break;
    case kPause: m_transport->Pause(); break;
    case kShowEngine: m_transport->Edit(); break;
    case kEditList: m_list->Edit(); break;
    case kNext: m_list->OnCommand(IDC_NEXT, CN_PRESSED); break;
    case kPrevious: m_list->OnCommand(IDC_PREVIOUS, CN_PRESSED); break;
    default: break;
    }
    return 1;
}

void PlayerPanel::Paint(HWND hwnd)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(hwnd, &paint);
    PaintBorder(hwnd, dc);
    PaintExtra(dc);
    EndPaint(hwnd, &paint);
}

BOOL PlayerPanel::DlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // The first part to return nonzero ends the handling, so a message the transport claims never
    // reaches the list or the switch below.
    if (m_transport->DlgProc(hwnd, msg, wParam, lParam))
        return 1;
    if (m_list->DlgProc(hwnd, msg, wParam, lParam))
        return 1;
    switch (msg) {
    case WM_PAINT:
        Paint(hwnd);
        return 0;
    case UM_SHOWCAPTION:
        ShowItemName(reinterpret_cast<LPCSTR>(lParam));
        return 1;
    default:
        return BaseDlgProc(hwnd, msg, wParam, lParam);
    }
}
