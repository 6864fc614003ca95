/*
 * Brings the program up, runs its message loop and takes it down again. CheckPreviousInstance
 * settles whether a start may go on; the SequencerApp constructor then runs Init, which sets up
 * the engine client and the window classes before InitInstance makes the long-lived objects and
 * the main window. Those objects sit in pointers at the top and are lent to other code through
 * Objects(). Run pumps messages until WM_QUIT, and the destructor destroys the main window while
 * the objects behind it still exist.
 */
#include "SequencerApp.h"

#include "MainFrame.h"

#include "sequencer/app/CommandLine.h"
#include "sequencer/app/FadroVersion.h"
#include "sequencer/app/RecentFiles.h"
#include "sequencer/app/SequencerObjects.h"
#include "sequencer/app/SlaveLink.h"
#include "sequencer/app/SongDocument.h"

#include "sequencer/core/EngineHeap.h"
#include "sequencer/core/MessageBoxes.h"
#include "sequencer/core/SequencerClient.h"
#include "sequencer/core/SettingsStore.h"
#include "sequencer/core/TrackTable.h"
#include "sequencer/transport/TransportCommands.h"

#include "sequencer/app/mixer/MixerWindow.h"
#include "sequencer/app/mixer/PatchNames.h"

#include "controls/Fadro.h"
#include "rack/DialogPlacement.h"
#include "controls/FadroImports.h"
#include "engine/EngineClient.h"
#include "engine/EngineImports.h"
#include "platform/Bitmaps.h"
#include "platform/Dialogs.h"
#include "platform/Input.h"
#include "platform/Menus.h"
#include "platform/MessageBox.h"
#include "platform/Painting.h"
#include "platform/Resources.h"
#include "platform/Strings.h"
#include "platform/SystemMetrics.h"
#include "platform/Tasks.h"
#include "platform/Text.h"
#include "platform/Windows.h"
#include "rack/ProgramInstance.h"
#include "rack/ResourceList.h"
#include "rack/WindowObject.h"
#include "sequencer/app/DialogKit.h"

#include <new>

namespace {

constexpr UINT IDS_CANNOT_INITIALIZE = 11389;
constexpr UINT IDS_ALREADY_RUNNING = 11449;
constexpr UINT IDS_MENU_NAME = 11300;
constexpr int kLargestQueue = 96;
constexpr int kQueueStep = 8;

constexpr int kFailureReported = 1;
constexpr int kFailureSilent = 2;

// The objects of one run; they end with the program.
SongDocument* g_document = nullptr;
SlaveLink* g_link = nullptr;
RecentFiles* g_recent = nullptr;
MainFrame* g_frame = nullptr;
ResourceList* g_resources = nullptr;
HFONT g_font;
HWND g_modeless;
char g_menuName[32] = {};

} // namespace

ResourceList* ProgramResources()
{
    return g_resources;
}

HFONT ProgramFont()
{
    return g_font;
}

void SetModelessDialog(HWND dialog)
{
    g_modeless = dialog;
}

namespace {

// Returns 0 on success and 1 on failure, the reverse of what BOOL suggests; Init tests for
// nonzero. The menu name has to be loaded before the main class, which is registered with it.
BOOL RegisterClasses(HINSTANCE instance)
{
    if (!RegisterRakBaseClass(kQelBaseClassName))
        return 1;
    if (!LoadString(instance, IDS_MENU_NAME, g_menuName, sizeof g_menuName))
        return 1;
    if (!RegisterMainClass(instance, g_menuName))
        return 1;
    return InitDialogKit() && RegisterMixerClasses() ? 0 : 1;
}

} // namespace

BOOL CheckPreviousInstance(HINSTANCE, HINSTANCE previous, LPCSTR commandLine, int showCommand)
{
    if (IsSlaveCommandLine(commandLine)) {
        // With another copy running, a slave start greets its master with RAKN_HELLO and ends.
        if (previous) {
            SendMessage(
                SlaveMasterWindow(commandLine), RegisterWindowMessage(kSlaveMessageName), SlaveWParam(RAKN_HELLO), 0);
            return FALSE;
        }
        // Tries 96, 88 and so on down to 8 messages, and gives up when 8 is refused too. A failed
        // SetMessageQueue leaves the task without a queue, so going on without a success is not
        // possible.
        for (int size = kLargestQueue; !SetMessageQueue(size); size -= kQueueStep) {
            if (size <= kQueueStep)
                return FALSE;
        }
        return TRUE;
    }
    if (!previous)
        return TRUE;
    const HWND running = FindWindow(kMainClassName, nullptr);
    // SendMessage returns after the running window has handled the request, so the command line
    // pointer stays valid for it. An answer of 0, or no window found, leads to the message box
    // below.
    if (running
        && SendMessage(
            running, UM_OPENREQUEST, static_cast<WPARAM>(showCommand), reinterpret_cast<LPARAM>(commandLine)))
        return FALSE;
    char format[128] = {};
    char text[192];
    LoadString(GetModuleHandle("KESMO"), IDS_ALREADY_RUNNING, format, sizeof format);
    wsprintf(text, format, kProductName);
    MessageBox(HWND(), text, kProductName, MB_ICONINFORMATION);
    return FALSE;
}

SequencerApp::SequencerApp(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand)
    : m_instance(instance)
    , m_previous(previous)
    , m_commandLine(commandLine)
    , m_showCommand(showCommand)
{
    // The constructor completes even when Init fails, so the destructor still runs and frees what
    // was made up to that point.
    m_started = Init() != FALSE;
}

void SequencerApp::FailureBox()
{
    MessageBoxText(HWND(), m_failureText, MB_SYSTEMMODAL | MB_ICONHAND, 0, IDS_CANNOT_INITIALIZE);
}

BOOL SequencerApp::Init()
{
    const HCURSOR previousCursor = SetCursor(LoadCursor(HINSTANCE(), IDC_WAIT));
    // Puts the old cursor back on every way out of Init, the early failures included.
    struct CursorBack {
        HCURSOR cursor;
        ~CursorBack() { SetCursor(cursor); }
    } back { previousCursor };

    // Without its own failure text the program cannot say why it stops; the caller then says it
    // ran out of memory.
    if (!LoadString(m_instance, IDS_CANNOT_INITIALIZE, m_failureText, sizeof m_failureText)) {
        m_instance = HINSTANCE();
        return FALSE;
    }
    void* block = EngineAllocZeroed(sizeof(EngineClient));
    if (!block) {
        FailureBox();
        return FALSE;
    }
    // The client lives in a block from the engine's allocator, so the destructor ends it by hand
    // with its destructor and EngineFree; a plain delete would go to the wrong heap.
    EngineClient* client = new (block) EngineClient();
    client->instance = m_instance;
    SetSequencerClient(client);
    EngRegisterClient(client);
    // A track's audible changes reach a running transport.
    SetTrackChangeRoute(RouteTrackChange);
    // The window objects' classes and resources come from this program.
    SetProgramInstance(m_instance);
    if (!PreloadOutOfMemoryText() || (!m_previous && RegisterClasses(m_instance) != 0)) {
        FailureBox();
        return FALSE;
    }
    const int result = InitInstance();
    // A silent failure has already shown its own box, so a second one is left out here.
    if (result & kFailureReported)
        FailureBox();
    if (result != 0)
        return FALSE;
    // Comes last, when the window and all the long-lived objects exist.
    g_link->NotifyReady();
    return TRUE;
}

int SequencerApp::InitInstance()
{
    Objects().slotProc
        = reinterpret_cast<DLGPROC>(MakeProcInstance(reinterpret_cast<FARPROC>(&RakSlotDlgProc), m_instance));
    if (!Objects().slotProc)
        return kFailureReported;
    g_resources = new (std::nothrow) ResourceList();
    if (!g_resources)
        return kFailureReported;
    const HINSTANCE fadro = g_resources->AddLibrary(kFadroModule);
    // 16-bit Windows reports a failed library load as a value below 32, so a test for 0 alone
    // would miss errors.
    if (fadro.value < 32)
        return kFailureReported;
    if (!FadroVersionAcceptable(ModuleVersion(fadro))) {
        MessageBoxFormat(
            HWND(), MB_ICONEXCLAMATION, IDS_FADRO_TOO_OLD, kProductName, kFadroNeededMajor, kFadroNeededMinor);
        return kFailureSilent;
    }
    g_font = g_resources->AddFont(8, "Helv", 0, FF_SWISS);
    if (!g_font)
        return kFailureReported;
    // Set before the panes are made, because the transport pane loads its button bitmaps through
    // Objects().resources and leaves the buttons with their text while it is null.
    Objects().resources = g_resources;
    Objects().font = g_font;
    // The order of the test matters: FRAMECOLOR is called only once the imports are bound. Without
    // them the display counts as a colour one.
    Objects().colorDisplay = !BindFadroImports(fadro) || FRAMECOLOR() != 0;
    InstallPatchNames();
    m_accelerators = LoadAccelerators(m_instance, MAKEINTRESOURCE(4800));
    m_secondAccelerators = LoadAccelerators(m_instance, MAKEINTRESOURCE(4802));
    if (!m_accelerators || !m_secondAccelerators)
        return kFailureReported;
    m_useSecondTable = true;
    g_link = new (std::nothrow) SlaveLink();
    g_document = new (std::nothrow) SongDocument();
    g_frame = new (std::nothrow) MainFrame();
    if (!g_link || !g_document || !g_frame)
        return kFailureReported;
    Objects().slave = g_link;
    Objects().document = g_document;

    const HWND main = g_frame->CreateFrame(m_commandLine);
    if (!main)
        return kFailureReported;
    int show = m_showCommand;
    WindowPlacementRecord placement;
    if (ReadSettingList(CFG_MAIN_WINDOW, placement)) {
        // The saved state replaces a plain normal start only; a start that asks for another state,
        // such as minimized, keeps it.
        if (show == SW_SHOWNORMAL)
            show = placement.showCommand;
        // A place kept from a larger screen, or written by hand, would hide the window.
        RECT frame {};
        GetWindowRect(main, &frame);
        const int left = KeepOnScreen(placement.normalLeft, frame.right - frame.left, GetSystemMetrics(SM_CXSCREEN));
        const int top = KeepOnScreen(placement.normalTop, frame.bottom - frame.top, GetSystemMetrics(SM_CYSCREEN));
        // Restores the place alone: SWP_NOSIZE keeps the size the window was created with, and the
        // two zeros are ignored.
        SetWindowPos(main, HWND(), left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // Comes after the saved placement so that a slave start stays hidden whatever state was
    // stored.
    if (g_link->IsActive())
        show = SW_HIDE;
    ShowWindow(main, show);
    UpdateWindow(main);

    // Needs the main window's handle, and must reach the document before the file on the command
    // line is opened below.
    g_recent = new (std::nothrow) RecentFiles(main);
    if (!g_recent)
        return kFailureReported;
    g_recent->Load();
    Objects().recent = g_recent;
    g_document->SetRecentFiles(g_recent);
    TransportCommand(TC_INIT, 0, nullptr);
    g_document->UpdateCaption();
    // A slave's command line is not a song name, so it is not opened.
    if (!g_link->IsActive() && m_commandLine && m_commandLine[0])
        g_document->Open(m_commandLine, true);
    return 0;
}

// The first taker ends the handling. The modeless dialog comes before the accelerators, which
// would otherwise take its keys, and IsDialogMessage has already translated and dispatched what it
// accepts.
void SequencerApp::PumpMessage(MSG& msg)
{
    if (g_modeless && IsDialogMessage(g_modeless, &msg))
        return;
    const HWND main = MainWindow();
    if (TranslateAccelerator(main, m_accelerators, &msg))
        return;
    if (m_useSecondTable && TranslateAccelerator(main, m_secondAccelerators, &msg))
        return;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
}

int SequencerApp::Run()
{
    MSG msg;
    while (GetMessage(&msg, HWND(), 0, 0))
        PumpMessage(msg);
    // The result is 0 whatever exit code WM_QUIT carried.
    return 0;
}

SequencerApp::~SequencerApp()
{
    // The main window goes first, since its closing messages can still reach the document, the
    // link and the frame.
    if (EngineClient* client = SequencerClient()) {
        if (client->mainWindow && IsWindow(client->mainWindow))
            DestroyWindow(client->mainWindow);
    }
    CloseMixerWindow();
    if (Objects().slotProc)
        FreeProcInstance(reinterpret_cast<FARPROC>(Objects().slotProc));
    // Empties the shared pointers before the deletes, so that nothing finds a deleted object
    // through Objects().
    Objects() = SequencerObjects();
    delete g_recent;
    g_recent = nullptr;
    delete g_document;
    g_document = nullptr;
    delete g_link;
    g_link = nullptr;
    delete g_frame;
    g_frame = nullptr;
    delete g_resources;
    g_resources = nullptr;
    SetTrackChangeRoute(nullptr);
    // The song and its client block end with the program; the devices closed with the main window.
    if (EngineClient* client = SequencerClient()) {
        // The pointer is withdrawn before the client is destroyed, so SequencerClient() does not
        // hand out a dying object.
        SetSequencerClient(nullptr);
        client->~EngineClient();
        EngineFree(client);
    }
}
