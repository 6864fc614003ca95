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
    [[nodiscard]] static int ToPixelsX(int units);
    [[nodiscard]] static int ToPixelsY(int units);
    [[nodiscard]] static RECT ToPixels(const RECT& units);
};

} // namespace platform::dialogs
