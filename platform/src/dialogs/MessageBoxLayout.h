#pragma once
// The template of a message box, in pixels: the icon the MB_ICON bits choose at the top left, the
// text beside it wrapped to at most five eighths of the screen's width, and the buttons the MB_
// type names centred in a row below (the MB_DEFBUTTON one the default), the whole box centred on
// the screen.

#include "dialogs/DialogTemplate.h"

#include <vector>

namespace platform::dialogs {

class MessageBoxLayout {
public:
    [[nodiscard]] static DialogTemplate Build(LPCSTR text, LPCSTR caption, UINT style);
    // The buttons' ids (which are the answers) in their order, for the MB_ type.
    [[nodiscard]] static std::vector<int> Buttons(UINT style);
    // The button Enter presses: the MB_DEFBUTTON one, or the first when there are fewer.
    [[nodiscard]] static int DefaultButton(UINT style);
};

} // namespace platform::dialogs
