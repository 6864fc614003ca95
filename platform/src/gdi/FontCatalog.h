#pragma once
// Chooses and keeps the realized font for a LOGFONT: a 75-dpi bitmap face when one of its sizes is
// near the height asked for, else an outline face at that height, both drawn without smoothing.

#include "gdi/Font.h"
#include "platform/Text.h"

#include <map>
#include <memory>
#include <string>

namespace platform::gdi {

class FontCatalog {
public:
    static FontCatalog& Instance();

    // Null when no font file can be used; the reason is reported once.
    [[nodiscard]] Font* Realize(const LOGFONT& request);

private:
    FontCatalog() = default;
    [[nodiscard]] Font* Open(const std::string& path, int pixelSize);

    std::map<std::pair<std::string, int>, std::unique_ptr<Font>> m_fonts;
    std::map<std::string, std::string> m_failures;
};

} // namespace platform::gdi
