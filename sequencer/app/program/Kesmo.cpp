// KESMO, the sequencer program: a start is checked against a running instance, then the application
// object runs the program until its main window is gone.

#include "HelpManager.h"
#include "SequencerApp.h"

#include "sequencer/app/FileDialog.h"

#include "sequencer/core/MessageBoxes.h"

#include "engine/EngineImports.h"
#include "platform/MessageBox.h"
#include "platform/Tasks.h"

#include <memory>
#include <new>

QOR_IMPORTS("KESMOENG");
QOR_EXPORTS({ 1, nullptr, reinterpret_cast<const void*>(&HelpMsgFilterProc) },
    { 2, nullptr, reinterpret_cast<const void*>(&FileDialogHookProc) });

QOR_PUBLIC int WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand)
{
    if (!CheckPreviousInstance(instance, previous, commandLine, showCommand))
        return 0;
    if (!BindEngineImports(GetModuleHandle("KESMOENG")))
        return 0;
    std::unique_ptr<SequencerApp> app(new (std::nothrow) SequencerApp(instance, previous, commandLine, showCommand));
    if (!app || !app->Instance()) {
        MessageBox(HWND(), "Not enough memory to run application", kProductName, MB_SYSTEMMODAL | MB_ICONHAND);
        return 0;
    }
    if (app->Started())
        app->Run();
    return 0;
}
