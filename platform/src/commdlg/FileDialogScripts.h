#pragma once
// The queue of test scripts for the file dialogs (see platform/testing/FileDialogScript.h).

#include "platform/testing/FileDialogScript.h"

#include <optional>

namespace platform::commdlg {

class FileDialogScripts {
public:
    // The next queued script; an empty one, which cancels the dialog, when none is queued on
    // virtual time; nullopt when the user is to drive the dialog.
    [[nodiscard]] static std::optional<testing::FileDialogScript> TakeNext();
};

} // namespace platform::commdlg
