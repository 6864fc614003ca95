/*
 * Runs the program from the message queue to the exit code. RunFrontPanel builds the shared
 * objects one after another, enters them in the FrontPanel() context and then pumps messages until
 * WM_QUIT. ProgramObjects owns them, so each return after its declaration tears down whatever
 * exists by then. The context holds plain pointers and owns none of these objects.
 */
#include "FrontPanelMain.h"

#include "DoorAnimator.h"
#include "FrontPanel.h"
#include "RackApp.h"

#include "controls/FadroImports.h"
#include "rack/AboutBox.h"
#include "rack/ModuleVersion.h"
#include "rack/ProgramInstance.h"
#include "rack/ResourceCache.h"
#include "rack/Settings.h"

#include "platform/Gdi.h"
#include "platform/Input.h"
#include "platform/MessageBox.h"
#include "platform/SystemMetrics.h"
#include "platform/Tasks.h"
#include "platform/Windows.h"

#include <cstdio>
#include <memory>
#include <new>

namespace {

constexpr int kFirstQueueSize = 96;
constexpr int kQueueStep = 8;
constexpr uint16_t kFadroMajor = 1;
constexpr uint16_t kFadroMinor = 16;
constexpr WORD kSplashUnit = 5;

// Tries 96, 88 and so on down to 8 messages, and takes the first size the system grants.
bool AskForQueue()
{
    for (int size = kFirstQueueSize; size > 0; size -= kQueueStep) {
        if (SetMessageQueue(size))
            return true;
    }
    return false;
}

// Frees the program's objects in the order the application object's end needs: units, doors,
// then the cache with the library and pictures.
struct ProgramObjects {
    std::unique_ptr<ResourceCache> cache;
    std::unique_ptr<DoorAnimator> doors;
    std::unique_ptr<AboutBox> about;
    std::unique_ptr<RackApp> app;
    // The resets are spelled out because the members' own reverse order would free `about` before
    // `doors`. The context is emptied last, so destructors run here can still reach it, and a
    // later run starts from nulls.
    ~ProgramObjects()
    {
        // A run ended by the session leaves the frame: its panels go before the library of their
        // controls.
        if (app && IsWindow(app->Frame()))
            DestroyWindow(app->Frame());
        app.reset();
        doors.reset();
        about.reset();
        cache.reset();
        FrontPanelContext& program = FrontPanel();
        if (program.faceBrush)
            DeleteObject(program.faceBrush);
        program = FrontPanelContext {};
    }
};

} // namespace

// Returns 0 when start-up fails, otherwise the exit code carried by WM_QUIT.
int RunFrontPanel(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand, const UnitFactory& units)
{
    if (!AskForQueue())
        return 0;
    HCURSOR cursor = SetCursor(LoadCursor(HINSTANCE(), IDC_WAIT));
    SetProgramInstance(instance);
    Settings::UseTable(kBrisantaSettings);
    FrontPanelContext& program = FrontPanel();
    program.instance = instance;
    program.faceBrush = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    ProgramObjects objects;
    // Allocation without exceptions gives null on failure, which is tested before use.
    objects.cache.reset(new (std::nothrow) ResourceCache(instance));
    if (!objects.cache)
        return 0;
    program.cache = objects.cache.get();
    const HINSTANCE fadro = objects.cache->AddLibrary("fadro.dll");
    // By the Windows 3.x convention handles up to 32 are error codes, so the version and the
    // imports are looked at only for a library that loaded.
    if (fadro.value > 32) {
        if (!VersionAtLeast(ModuleVersion(fadro), kFadroMajor, kFadroMinor)) {
            char text[64];
            std::snprintf(text, sizeof text, "Brisanta requires FADRO.DLL version %d.%d", kFadroMajor, kFadroMinor);
            MessageBox(HWND(), text, kBrisantaCaption, MB_ICONEXCLAMATION);
            return 0;
        }
        if (!BindFadroImports(fadro))
            return 0;
    }
    // The context gets these three only after all are built, so their constructors still find null
    // for one another there. InitInstance runs later and finds them set.
    objects.doors.reset(new (std::nothrow) DoorAnimator(instance));
    objects.about.reset(new (std::nothrow) AboutBox(*objects.cache, kSplashUnit));
    objects.app.reset(new (std::nothrow) RackApp(instance, units));
    if (!objects.doors || !objects.about || !objects.app)
        return 0;
    program.doors = objects.doors.get();
    program.about = objects.about.get();
    program.app = objects.app.get();
    if (previous) {
        MessageBox(HWND(), "Cannot run more than one instance of Brisanta", kBrisantaCaption, MB_OK);
        return 0;
    }
    if (!objects.app->InitApplication() || !objects.app->InitInstance(commandLine, showCommand))
        return 0;
    SetCursor(cursor);
    MSG msg;
    while (GetMessage(&msg, HWND(), 0, 0)) {
        // A message taken as an accelerator must not be dispatched too, or the key would act
        // twice.
        if (!objects.app->TranslateAccel(&msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    return static_cast<int>(msg.wParam);
}
