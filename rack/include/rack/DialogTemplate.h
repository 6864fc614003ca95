#pragma once
// A DIALOG template read as the rack programs read theirs: coordinates in pixels, 0x8000 for the
// system default, no menu and no class name, the font skipped when DS_SETFONT is set, per item a
// predefined class byte (0x80 to 0x85) or a class name, a text and no creation data. Every length is
// checked against the bytes given; the strings point into them.

#include "platform/Types.h"

#include <optional>
#include <span>
#include <vector>

// A template coordinate or extent that asks for the system default.
inline constexpr int kTemplateDefault = static_cast<SHORT>(0x8000);

struct DialogItemView {
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
    WORD id = 0;
    DWORD style = 0;
    const char* className = "";
    const char* text = "";
};

struct DialogTemplateView {
    DWORD style = 0;
    int x = 0; // kTemplateDefault for the system default
    int y = 0;
    int cx = 0;
    int cy = 0;
    const char* caption = "";
    std::vector<DialogItemView> items;

    // nullopt for bytes that are not a whole template the manager reads.
    [[nodiscard]] static std::optional<DialogTemplateView> Parse(std::span<const uint8_t> bytes);
};
