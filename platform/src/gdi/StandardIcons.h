#pragma once
// The pictures of the standard icons (IDI_APPLICATION and the message-box symbols), drawn here.

#include "gdi/GdiObjects.h"

#include <optional>

namespace platform::gdi {

// The 32x32 icon for an IDI_ number, nothing for another number.
[[nodiscard]] std::optional<IconObject> StandardIcon(WORD id);

} // namespace platform::gdi
