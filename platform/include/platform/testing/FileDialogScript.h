#pragma once
// Lets a test drive the file dialogs as a user would. Each dialog takes the next queued script;
// its steps run one by one once the dialog is up, each after everything already posted to the
// dialog (by its hook, say) has been handled. A dialog still open after its last step is
// cancelled, and so is a dialog on virtual time with no script queued, so a test never hangs.

#include "platform/Types.h"

#include <functional>
#include <string>
#include <vector>

namespace platform::testing {

using FileDialogStep = std::function<void(HWND dialog)>;
using FileDialogScript = std::vector<FileDialogStep>;

void QueueFileDialogScript(FileDialogScript script);
void ClearFileDialogScripts();

// Steps. ChooseFileType selects the type (0-based) in combo 1136 and notifies CBN_SELCHANGE; a
// name with wildcards lists those files, a folder's name opens it, any other name is chosen.
[[nodiscard]] FileDialogStep ChooseFileType(int index);
[[nodiscard]] FileDialogStep TypeFileName(std::string name);
[[nodiscard]] FileDialogStep SelectListedFiles(std::vector<std::string> names); // in list 1120, as with the mouse
[[nodiscard]] FileDialogStep PressButton(int id); // IDOK, IDCANCEL, pshHelp, or a custom template's button
[[nodiscard]] FileDialogStep ChooseFile(std::string name); // TypeFileName, then OK
[[nodiscard]] FileDialogStep SaveScreenshotStep(std::string pngPath);

} // namespace platform::testing
