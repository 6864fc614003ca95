/*
 * Loads the libraries the rack tests need, the control library first, and drains the message queue
 * without waiting for new messages.
 */
#include "RackTestSupport.h"

#include "controls/FadroImports.h"
#include "rack/ProgramInstance.h"

namespace rack::testing {

HINSTANCE LoadRackTestModule()
{
    HINSTANCE fadro = LoadLibrary(kFadroModule);
    // A handle value below 32 is a load error code, so callers get an empty handle and can test
    // it.
    if (fadro.value < 32 || !BindFadroImports(fadro))
        return HINSTANCE();
    HINSTANCE module = LoadLibrary("RACKTEST");
    if (module.value < 32)
        return HINSTANCE();
    SetProgramInstance(module);
    return module;
}

void PumpMessages()
{
    MSG msg;
    while (PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE | PM_NOYIELD)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

} // namespace rack::testing
