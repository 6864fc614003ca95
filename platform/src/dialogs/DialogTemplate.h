#pragma once
// A DIALOG template in the 16-bit layout, read with every length checked: the dialog's style,
// item count, rectangle (x and y signed), menu (a name, or 0xFF and a number), class and caption
// names, the point size and face when DS_SETFONT is set, then per item its rectangle, id, style,
// class (a byte 0x80 to 0x85 for the predefined classes, else a name), text (a name, or 0xFF and a
// number) and creation data (a count byte and the bytes).

#include "platform/Types.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform::dialogs {

struct DialogItemTemplate {
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
    WORD id = 0;
    DWORD style = 0;
    std::string className;
    std::string text;
    std::optional<WORD> textOrdinal; // an icon's resource number, for example
    std::vector<uint8_t> creationData;

    // A control that shows, for a template made in code.
    [[nodiscard]] static DialogItemTemplate Control(const char* className, DWORD style, WORD id, int x, int y, int cx,
        int cy, std::string text);
};

struct DialogTemplate {
    DWORD style = 0;
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
    std::string menu;
    std::optional<WORD> menuOrdinal;
    std::string className; // empty: the system dialog class
    std::string caption;
    std::optional<WORD> pointSize; // with DS_SETFONT
    std::string face;
    std::vector<DialogItemTemplate> items;

    // nullopt with the reason in `error` when the bytes are not a whole template.
    [[nodiscard]] static std::optional<DialogTemplate> Parse(std::span<const uint8_t> bytes, std::string& error);
};

} // namespace platform::dialogs
