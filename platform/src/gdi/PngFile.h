#pragma once
// Pictures to and from PNG files through libpng, whose headers stay inside the .cpp.

#include "gdi/Framebuffer.h"

#include <optional>
#include <string>

namespace platform::gdi {

[[nodiscard]] bool WritePng(const Framebuffer& picture, const std::string& path, std::string& error);
// A colour picture, or nothing with a reason.
[[nodiscard]] std::optional<Framebuffer> ReadPng(const std::string& path, std::string& error);

} // namespace platform::gdi
