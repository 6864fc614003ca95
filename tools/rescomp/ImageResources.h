#pragma once
// Turns .bmp, .ico and .cur files into the resources a 16-bit module holds for them.
//
// A BITMAP is the file without its 14-byte file header. An icon or cursor file becomes one
// resource per image (RT_ICON or RT_CURSOR, numbered after the highest number in use; a cursor
// image starts with its hot spot's x and y words) and a group (RT_GROUP_ICON or RT_GROUP_CURSOR)
// under the script's name: WORD 0, WORD type (1 icon, 2 cursor), WORD count, then per image
//   icon:   BYTE width, height, colour count, 0, WORD planes, bit count, DWORD bytes, WORD number
//   cursor: WORD width, height (twice the image height: colour and mask), WORD planes, bit count,
//           DWORD bytes, WORD number.

#include "ResourceSet.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace rescomp {

class ImageResources {
public:
    [[nodiscard]] static bool BitmapFromFile(
        std::span<const uint8_t> file, std::vector<uint8_t>& data, std::string& error);
    [[nodiscard]] static bool AddGroupFromFile(std::span<const uint8_t> file, bool isCursor, const ResourceName& name,
        uint16_t memoryFlags, ResourceSet& resources, std::string& error);
};

} // namespace rescomp
