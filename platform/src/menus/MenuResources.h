#pragma once
// Reads the MENU and ACCELERATORS resource layouts, bounds-checked: a malformed resource gives
// nothing, never a partial menu.

#include "menus/MenuTable.h"
#include "platform/Menus.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace platform {

class ByteReader;

class MenuResources {
public:
    // The bytes of a module's resource, valid while the module is loaded; empty when missing.
    [[nodiscard]] static std::span<const uint8_t> Find(HINSTANCE instance, LPCSTR name, LPCSTR type);
    // Builds the menu in the table; 0 when the bytes are malformed.
    [[nodiscard]] static HMENU ReadMenu(MenuTable& menus, std::span<const uint8_t> bytes);
    [[nodiscard]] static std::optional<std::vector<ACCEL>> ReadAccelerators(std::span<const uint8_t> bytes);

private:
    // Reads items up to the one marked MF_END into the menu; false on malformed bytes.
    [[nodiscard]] static bool ReadItems(MenuTable& menus, ByteReader& reader, HMENU menu, int depth);
};

} // namespace platform
