/*
 * Joins an engine, a play list working on that engine and a transport driving both into one rack
 * unit. Opening shows the panel, prepares its controls and the transport, and then starts the
 * engine; if that fails the panel is closed again. Window messages are offered to the transport,
 * the list and the engine in turn, and what none of them takes goes on to the painting code or the
 * base unit. Commands from outside the panel reach the same parts by their ids.
 */
#include "CdPanel.h"

#include "BrisantaIds.h"
#include "CommandLine.h"
#include "CommandLineStart.h"
#include "FrontPanel.h"

#include "controls/Fadro.h"
#include "rack/ResourceCache.h"

#include "platform/Dialogs.h"
#include "platform/Painting.h"

namespace {

// The dialog procedure is a plain function and reaches the unit through this pointer.
CdPanel* g_cdPanel = nullptr;

// The label and lamp each picture goes on.
constexpr int kPictureIds[] = { 605, 606, 607, IDC_PLAY_LAMP, IDC_PAUSE_LAMP, 616 };
// Names, ids and the header's Picture values are matched by position, so a picture added to one
// must be added at the same place in the others.
constexpr const char* kPictureNames[] = { "TRACK", "MIN", "SEC", "LEDPLAY", "LEDPAUSE", "COLON" };

// The CD unit's commands.
constexpr UINT CMD_CD_REWIND = 951;
constexpr UINT CMD_CD_STOP = 952;
constexpr UINT CMD_CD_PLAY = 953;
constexpr UINT CMD_CD_PAUSE = 955;
constexpr UINT CMD_CD_FORWARD = 956;
constexpr UINT CMD_CD_TOGGLE = 957;
constexpr UINT CMD_CD_EJECT = 958;
constexpr UINT CMD_CD_LIST = 959;
constexpr UINT CMD_CD_NEXT = 960;
constexpr UINT CMD_CD_PREVIOUS = 961;
constexpr UINT CMD_CD_MODE = 962;

} // namespace

CdPanel::CdPanel(HINSTANCE instance)
    : RackUnit(instance)
    , m_engine(std::make_unique<CdEngine>(instance))
    , m_list(std::make_unique<CdPlayList>(m_engine.get(), instance))
    , m_transport(std::make_unique<Transport>(FALSE, m_engine.get(), m_list.get(), RAKS_CDWAITING, TRUE))
{
    m_templateName = "CDDLG";
    g_cdPanel = this;
    ResourceCache* cache = FrontPanel().cache;
    for (int i = 0; i < kPictureCount; ++i)
        m_pictures[i] = cache ? cache->AddBitmap(kPictureNames[i]) : HBITMAP();
}

CdPanel::~CdPanel()
{
    // The transport holds plain pointers to the list and the engine, and the list holds one to the
    // engine, so they are released in the reverse of the order they were made.
    m_transport.reset();
    m_list.reset();
    m_engine.reset();
    if (g_cdPanel == this)
        g_cdPanel = nullptr;
}

DLGPROC CdPanel::DialogProcAddress() { return &CdPanelDlgProc; }

// Passing false takes the bitmaps off the controls but keeps the handles, so the next Open can
// show them again.
void CdPanel::SetPictures(bool show)
{
    for (int i = 0; i < kPictureCount; ++i)
        SendDlgItemMessage(Panel(), kPictureIds[i], CM_SETBITMAP, show ? m_pictures[i].value : 0, 0);
}

BOOL CdPanel::Open(HWND frame, int top)
{
    const BOOL opened = RackUnit::Open(frame, top);
    m_list->ResetCurrent();
    if (!opened)
        return 0;
    SetPictures(true);
    SendDlgItemMessage(Panel(), IDC_PLAY_LAMP, CM_SETLIGHT, 0, 0);
    SendDlgItemMessage(Panel(), IDC_PAUSE_LAMP, CM_SETLIGHT, 0, 0);
    m_transport->Init(Panel());
    if (!m_engine->Start(Panel())) {
        Close();
        return 0;
    }
    const CommandLine* line = FrontPanel().commandLine;
    // Play-list mode doubles as "nothing asked for": if the command line names no mode, or names
    // this one, the mode the list chose for itself stands.
    uint16_t mode = kModePlayList;
    if (line && line->Query(kUnitCd, CommandLineKind::PlayMode, &mode) && mode != kModePlayList)
        m_list->SetMode(mode);
    StartFromCommandLine(line, kUnitCd, *m_list, *m_transport);
    return 1;
}

// Also runs from Open when the engine does not start. The window may be gone already, so the
// pictures are taken off only while it exists.
BOOL CdPanel::Close()
{
    m_engine->Shutdown();
    m_list->Close();
    if (IsWindow(Panel()))
        SetPictures(false);
    return RackUnit::Close();
}

BOOL CdPanel::OnCommand(UINT id)
{
    // Handled ahead of the IsOpen() test, so a unit that is not open can be toggled too, provided
    // its panel window exists.
    if (id == CMD_CD_TOGGLE) {
        if (HWND panel = Panel(); IsWindow(panel))
            PostMessage(GetParent(panel), UM_TOGGLEUNIT, Index(), 0);
        return 1;
    }
    // 954 lies inside the range but is not a CD command, so it is reported as not handled.
    if (id < CMD_CD_REWIND || id > CMD_CD_MODE || id == 954)
        return 0;
    // A CD command for a closed unit counts as handled, although nothing is done.
    if (!IsOpen())
        return 1;
    const bool transportCommand = id == CMD_CD_REWIND || id == CMD_CD_STOP || id == CMD_CD_PLAY
        || id == CMD_CD_PAUSE || id == CMD_CD_FORWARD;
    // The lock holds back these five only; eject, the editor, next, previous and mode still work.
    if (transportCommand && m_transport->Locked())
        return 1;
    switch (id) {
    case CMD_CD_REWIND: m_transport->Rewind(CN_PRESSED); break;
    case CMD_CD_STOP: m_transport->Stop(); break;
    case CMD_CD_PLAY: m_transport->Play(); break;
    case CMD_CD_PAUSE: m_transport->Pause(); break;
    case CMD_CD_FORWARD: m_transport->Forward(CN_PRESSED); break;
    case CMD_CD_EJECT:
        if (CdDevice* device = m_engine->Device())
            device->EjectToggle();
        break;
    case CMD_CD_LIST: m_list->Edit(); break;
    case CMD_CD_NEXT: m_list->OnCommand(IDC_NEXT, CN_PRESSED); break;
    case CMD_CD_PREVIOUS: m_list->OnCommand(IDC_PREVIOUS, CN_PRESSED); break;
    case CMD_CD_MODE: m_list->OnCommand(IDC_MODE, CN_RELEASED); break;
    default: break;
    }
    return 1;
}

BOOL CdPanel::DlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (m_transport->DlgProc(hwnd, msg, wParam, lParam))
        return 1;
    if (m_list->DlgProc(hwnd, msg, wParam, lParam))
        return 1;
    if (m_engine->HandleMessage(hwnd, msg, wParam, lParam))
        return 1;
    if (msg == WM_PAINT) {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(hwnd, &paint);
        PaintBorder(hwnd, dc);
        EndPaint(hwnd, &paint);
        // BeginPaint has already validated the window, so default handling after this 0 finds
        // nothing left to paint.
        return 0;
    }
    return BaseDlgProc(hwnd, msg, wParam, lParam);
}

BOOL CdPanelDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return g_cdPanel ? g_cdPanel->DlgProc(hwnd, msg, wParam, lParam) : 0;
}
