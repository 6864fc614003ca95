#pragma once
// Dialog units: a quarter of the system font's average character width across and an eighth of
// its height down.

#include "platform/Types.h"

#include <utility>

namespace platform::dialogs {

class DialogUnits {
public:
    // The system font's average character width (of the letters, as the original measured it)
    // and its height.
    [[nodiscard]] static std::pair<int, int> BaseUnits();
    // Each side of a rectangle in dialog units as pixels, with the given base units.
    [[nodiscard]] static RECT ToPixels(const RECT& units, std::pair<int, int> base);
};

} // namespace platform::dialogs
