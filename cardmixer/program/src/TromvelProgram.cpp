/*
 * Starts the program, runs its message loop and owns the objects that last for the run, which
 * other code reaches through small accessors. RunTromvel resets the card state, loads the control
 * library and checks its version, then makes the about box and the application; InitApplication
 * and InitInstance must both succeed before the loop starts. Once the application exists, its
 * destructor calls ReleaseProgramObjects, so the later returns need no cleanup of their own.
 */
#include "tromvel/TromvelProgram.h"

#include "cardmixer/CardTable.h"
#include "cardmixer/ChannelFunctions.h"
#include "cardmixer/LevelGroups.h"
#include "controls/Fadro.h"
#include "controls/FadroImports.h"
#include "platform/Gdi.h"
#include "platform/SystemMetrics.h"
#include "platform/Input.h"
#include "platform/MessageBox.h"
#include "platform/Windows.h"
#include "rack/AboutBox.h"
#include "rack/FileVersion.h"
#include "rack/ProgramInstance.h"
#include "rack/ResourceCache.h"
#include "rack/Settings.h"
#include "tromvel/HotKey.h"
#include "tromvel/MixerApp.h"

#include <cstdio>
#include <memory>
#include <new>

namespace tromvel {

namespace {

constexpr WORD kAboutSplashUnit = 1;
constexpr WORD kNeededMajor = 1;
constexpr WORD kNeededMinor = 11;
constexpr int kModuleNameChars = 260;

HINSTANCE g_instance;
HBRUSH g_face;
ResourceCache* g_cache = nullptr;
AboutBox* g_about = nullptr;
HotKey* g_hotKey = nullptr;

void DeleteBrushAndCache()
{
    // The cache pointer stands for the brush as well, so a second call after both are gone does
    // nothing.
    if (!g_cache)
        return;
    DeleteObject(g_face);
    g_face = HBRUSH();
    delete g_cache;
    g_cache = nullptr;
}

} // namespace

HINSTANCE GetAppInstance() { return g_instance; }
AboutBox* ProgramAboutBox() { return g_about; }
HotKey* ProgramHotKey() { return g_hotKey; }

bool CreateHotKey(HWND frame)
{
    g_hotKey = new (std::nothrow) HotKey(frame);
    return g_hotKey != nullptr;
}

void ReleaseProgramObjects()
{
    // The about box was given a reference to the cache, so it is deleted before the cache.
    delete g_about;
    g_about = nullptr;
    DeleteBrushAndCache();
    delete g_hotKey;
    g_hotKey = nullptr;
}

DWORD GetControlLibraryVersion(HINSTANCE library)
{
    char fileName[kModuleNameChars] = "fadro.dll";
    // A loaded library is asked for its own path, so the version read is that of the copy in use;
    // the bare name serves a null handle.
    if (library && !GetModuleFileName(library, fileName, sizeof fileName))
        return kUnreadableFileVersion;
    return FileVersionOf(fileName);
}

bool ControlLibraryAcceptable(DWORD version)
{
    const WORD major = HIWORD(version);
    // The minor number counts just when the majors are equal: 1.11 and 2.0 pass, 1.9 does not.
    return major > kNeededMajor || (major == kNeededMajor && LOWORD(version) >= kNeededMinor);
}

int RunTromvel(HINSTANCE instance, LPSTR commandLine, int showCommand)
{
    HCURSOR previousCursor = SetCursor(LoadCursor(HINSTANCE(), IDC_WAIT));
    // The module stays loaded between runs on one desktop; each run starts as a fresh load would.
    cardmixer::ResetCardState();
    cardmixer::ResetCardDetection();
    cardmixer::SetLock(1);
    g_instance = instance;
    SetProgramInstance(instance);
    // The hot key and the frame read their stored values later, so the settings table is chosen
    // before either exists.
    Settings::UseTable(kTromvelSettings);
    g_face = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    g_cache = new (std::nothrow) ResourceCache(instance);
    if (!g_cache) {
        DeleteObject(g_face);
        return 0;
    }
    const HINSTANCE fadro = g_cache->AddLibrary("fadro.dll");
    // Values up to 32 are the 16-bit loader's error codes. The start then goes on without the
    // library, its version check or its imports.
    if (fadro.value > 32) {
        if (!ControlLibraryAcceptable(GetControlLibraryVersion(fadro))) {
            char text[64];
            std::snprintf(text, sizeof text, "Tromvel requires FADRO.DLL version %d.%d", kNeededMajor, kNeededMinor);
            MessageBox(HWND(), text, "Tromvel", MB_ICONEXCLAMATION);
            DeleteBrushAndCache();
            return 0;
        }
        (void)BindFadroImports(fadro);
    }
    g_about = new (std::nothrow) AboutBox(*g_cache, kAboutSplashUnit);
    std::unique_ptr<MixerApp> app(new (std::nothrow) MixerApp(instance));
    if (!g_about || !app) {
        if (!app)
            ReleaseProgramObjects();
        return 0;
    }
    if (!app->InitApplication() || !app->InitInstance(commandLine, showCommand))
        return 0;
    SetCursor(previousCursor);
    MSG msg;
    while (GetMessage(&msg, HWND(), 0, 0)) {
        // A key taken as an accelerator must not be dispatched again as ordinary input.
        if (!app->TranslateAccel(&msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    return static_cast<int>(msg.wParam);
}

} // namespace tromvel
