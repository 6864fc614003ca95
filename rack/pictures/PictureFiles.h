#pragma once
// Writes a picture as a 24-bit BMP file, or as a one-image 32x32 icon file whose pixels of the
// transparent colour are left out by its mask.

#include "PictureCanvas.h"

#include <string>

namespace pictures {

[[nodiscard]] bool WriteBmp(const PictureCanvas& picture, const std::string& path);
[[nodiscard]] bool WriteIcon(const PictureCanvas& picture, Rgb transparent, const std::string& path);

} // namespace pictures
