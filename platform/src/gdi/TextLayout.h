#pragma once
// DrawText's lines: the "&" mnemonic marks taken out, tabs expanded, words wrapped to a width.

#include "gdi/Font.h"
#include "platform/Types.h"

#include <string>
#include <string_view>
#include <vector>

namespace platform::gdi {

struct TextLine {
    std::string text;
    int underline = -1; // the character the mnemonic marks, or -1
    int width = 0;
};

// `format` carries the DT_ flags that shape lines (SINGLELINE, WORDBREAK, EXPANDTABS, NOPREFIX).
[[nodiscard]] std::vector<TextLine> LayOutText(
    Font& font, std::string_view text, UINT format, int maxWidth, int charExtra);

} // namespace platform::gdi
