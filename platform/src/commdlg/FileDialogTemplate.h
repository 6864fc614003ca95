#pragma once
// The standard open and save dialog, written as a DIALOG template in the 16-bit layout so that it
// goes through the dialog manager exactly as a program's own template does.

#include "platform/Types.h"

#include <cstdint>
#include <vector>

namespace platform::commdlg {

class FileDialogTemplate {
public:
    // The template's bytes; the list of files takes several selections when `multiSelect`.
    [[nodiscard]] static std::vector<uint8_t> Build(bool multiSelect);
};

} // namespace platform::commdlg
