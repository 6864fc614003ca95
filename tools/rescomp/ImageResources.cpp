/*
 * Cuts bitmap, icon and cursor files into resource data. A bitmap only loses its file header. For
 * icons and cursors the whole directory is checked first, giving entries that view the caller's
 * bytes; then each image is added to the ResourceSet under a free number while the group data is
 * built beside it. The group goes in last because it lists those numbers. An image already added
 * stays in the set if a later step fails.
 */
#include "ImageResources.h"

#include "ByteWriter.h"

#include "platform/Resources.h"

namespace rescomp {

namespace {

    constexpr size_t kBitmapFileHeaderBytes = 14;
    constexpr size_t kBitmapCoreHeaderBytes = 12; // the smallest header that can follow
    constexpr size_t kDirectoryHeaderBytes = 6;
    constexpr size_t kDirectoryEntryBytes = 16;
    constexpr uint32_t kInfoHeaderBytes = 40;
    constexpr uint16_t kImageMemoryFlags = kMemMoveable | kMemDiscardable;

    // Little-endian, with no bounds check: the caller must know that offset + 1 lies inside the
    // span. Bytes 28 01 give 0x0128.
    uint16_t ReadU16(std::span<const uint8_t> bytes, size_t offset)
    {
        return static_cast<uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
    }

    uint32_t ReadU32(std::span<const uint8_t> bytes, size_t offset)
    {
        return ReadU16(bytes, offset) | (static_cast<uint32_t>(ReadU16(bytes, offset + 2)) << 16);
    }

    // One directory entry as the file stores it. The image span points into the file's bytes, so
    // an entry must not outlive them.
    struct ImageEntry {
        uint8_t width = 0;
        uint8_t height = 0;
        uint8_t colorCount = 0;
        uint16_t planes = 0; // icons; the hot spot's x for cursors
        uint16_t bitCount = 0; // icons; the hot spot's y for cursors
        std::span<const uint8_t> image;
    };

    // Planes and bit count from the image's own BITMAPINFOHEADER, where the file entry leaves them 0.
    void FillFromInfoHeader(std::span<const uint8_t> image, uint16_t& planes, uint16_t& bitCount)
    {
        // The header's first DWORD is its own size, so an image that starts with another kind of
        // header fails this test and both values stay as they were.
        if (image.size() < kInfoHeaderBytes || ReadU32(image, 0) != kInfoHeaderBytes)
            return;
        if (planes == 0)
            planes = ReadU16(image, 12);
        if (bitCount == 0)
            bitCount = ReadU16(image, 14);
    }

} // namespace

bool ImageResources::BitmapFromFile(std::span<const uint8_t> file, std::vector<uint8_t>& data, std::string& error)
{
    if (file.size() < kBitmapFileHeaderBytes + kBitmapCoreHeaderBytes || file[0] != 'B' || file[1] != 'M') {
        error = "not a bitmap file";
        return false;
    }
    data.assign(file.begin() + kBitmapFileHeaderBytes, file.end());
    return true;
}

bool ImageResources::AddGroupFromFile(std::span<const uint8_t> file, bool isCursor, const ResourceName& name,
    uint16_t memoryFlags, ResourceSet& resources, std::string& error)
{
    const uint16_t fileType = isCursor ? 2 : 1;
    const char* kind = isCursor ? "cursor" : "icon";
    if (file.size() < kDirectoryHeaderBytes || ReadU16(file, 0) != 0 || ReadU16(file, 2) != fileType) {
        error = isCursor ? "not a cursor file" : "not an icon file";
        return false;
    }
    const uint16_t count = ReadU16(file, 4);
    // The product cannot overflow, since count is at most 65535. Two images need 6 + 2 * 16 = 38
    // bytes.
    if (count == 0 || file.size() < kDirectoryHeaderBytes + count * kDirectoryEntryBytes) {
        error = std::string("the ") + kind + " file's directory is empty or cut short";
        return false;
    }
    std::vector<ImageEntry> entries;
    for (uint16_t i = 0; i < count; ++i) {
        const size_t at = kDirectoryHeaderBytes + i * kDirectoryEntryBytes;
        ImageEntry entry { file[at], file[at + 1], file[at + 2], ReadU16(file, at + 4), ReadU16(file, at + 6), {} };
        const uint32_t size = ReadU32(file, at + 8);
        const uint32_t offset = ReadU32(file, at + 12);
        // Testing offset first keeps the subtraction from wrapping, and subtracting avoids offset
        // + size, which could overflow 32 bits and let a huge size through.
        if (size == 0 || offset > file.size() || size > file.size() - offset) {
            error = std::string("image ") + std::to_string(i + 1) + " of the " + kind + " file lies outside it";
            return false;
        }
        entry.image = file.subspan(offset, size);
        entries.push_back(entry);
    }

    const auto imageType = isCursor ? RT_CURSOR.id : RT_ICON.id;
    ByteWriter group;
    group.U16(0);
    group.U16(fileType);
    group.U16(count);
    for (const ImageEntry& entry : entries) {
        // Asked for inside the loop, after the previous image was added, so that the set already
        // knows the number that image took.
        const uint16_t number = resources.NextFreeNumber(imageType);
        if (number == 0) {
            error = std::string("no ") + kind + " numbers left";
            return false;
        }
        CompiledResource image { ResourceName::Number(imageType), ResourceName::Number(number), kImageMemoryFlags, {} };
        ByteWriter data;
        // A cursor entry holds its hot spot in these two fields, so the real values start at 0 and
        // come from the image header. An icon's nonzero values are kept.
        uint16_t planes = isCursor ? 0 : entry.planes;
        uint16_t bitCount = isCursor ? 0 : entry.bitCount;
        FillFromInfoHeader(entry.image, planes, bitCount);
        if (isCursor) {
            data.U16(entry.planes); // hot spot x
            data.U16(entry.bitCount); // hot spot y
            // A byte of 0 stands for 256 and the cursor group has WORDs to say so; icons keep the
            // 0. A 32-pixel cursor is written with height 64.
            group.U16(entry.width == 0 ? 256 : entry.width);
            group.U16(static_cast<uint16_t>((entry.height == 0 ? 256 : entry.height) * 2));
        } else {
            group.U8(entry.width);
            group.U8(entry.height);
            group.U8(entry.colorCount);
            group.U8(0);
        }
        data.Bytes(entry.image);
        group.U16(planes);
        group.U16(bitCount);
        // Measured after the image is appended, so a cursor's size includes the 4 hot spot bytes.
        // It must be read before Take empties the writer into the resource.
        group.U32(static_cast<uint32_t>(data.Size()));
        group.U16(number);
        image.data = data.Take();
        if (!resources.Add(std::move(image), error))
            return false;
    }
    return resources.Add(CompiledResource { ResourceName::Number(isCursor ? RT_GROUP_CURSOR.id : RT_GROUP_ICON.id),
                             name, memoryFlags, group.Take() },
        error);
}

} // namespace rescomp
