/*
 * Walks a compiled resource image into a list of entries, then answers lookups by linear search,
 * where the first match in table order wins. Parse reads the ids through ReadId and the other
 * fields through the same ByteReader, and FindString uses Find to reach a block before stepping
 * through its strings. Entry data are spans into the parsed bytes, which must outlive their use,
 * while entry pointers last only as long as the table.
 */
#include "kernel/resources/ResourceTable.h"

#include "kernel/resources/ByteReader.h"
#include "platform/Resources.h"

namespace platform {

namespace {

    constexpr uint8_t kNumberMarker = 0xFF;
    constexpr unsigned kStringsPerBlock = 16;

    std::optional<ResourceId> ReadId(ByteReader& reader)
    {
        const std::optional<uint8_t> first = reader.U8();
        if (!first)
            return std::nullopt;
        if (*first == kNumberMarker) {
            const std::optional<uint16_t> number = reader.U16();
            if (!number)
                return std::nullopt;
            return ResourceId::Number(*number);
        }
        // The byte was the first character of a name, not a marker, so the reader steps back for
        // CString to include it.
        if (!reader.Seek(reader.Position() - 1))
            return std::nullopt;
        const std::optional<std::string_view> text = reader.CString();
        if (!text || text->empty())
            return std::nullopt;
        return ResourceId { std::nullopt, std::string(*text) };
    }

} // namespace

std::optional<ResourceTable> ResourceTable::Parse(std::span<const uint8_t> bytes)
{
    ResourceTable table;
    ByteReader reader(bytes);
    while (!reader.AtEnd()) {
        ResourceEntry entry;
        // The reads follow the field order of the image. Each runs only if the one before
        // succeeded, so the single check of size catches a failure in any of them.
        std::optional<ResourceId> type = ReadId(reader);
        std::optional<ResourceId> name = type ? ReadId(reader) : std::nullopt;
        const std::optional<uint16_t> flags = name ? reader.U16() : std::nullopt;
        const std::optional<uint32_t> size = flags ? reader.U32() : std::nullopt;
        if (!size)
            return std::nullopt;
        // Must be taken before Bytes moves the reader past the data.
        entry.dataOffset = reader.Position();
        const std::optional<std::span<const uint8_t>> data = reader.Bytes(*size);
        if (!data)
            return std::nullopt;
        entry.type = std::move(*type);
        entry.name = std::move(*name);
        entry.memoryFlags = *flags;
        entry.data = *data;
        table.m_entries.push_back(std::move(entry));
    }
    return table;
}

const ResourceEntry* ResourceTable::Find(const ResourceId& type, const ResourceId& name) const
{
    for (const ResourceEntry& entry : m_entries)
        if (entry.type.Matches(type) && entry.name.Matches(name))
            return &entry;
    return nullptr;
}

const ResourceEntry* ResourceTable::FindFirstOfType(const ResourceId& type) const
{
    for (const ResourceEntry& entry : m_entries)
        if (entry.type.Matches(type))
            return &entry;
    return nullptr;
}

std::optional<std::string_view> ResourceTable::FindString(UINT id) const
{
    // String 35 is in block 35 / 16 + 1 = 3, at index 35 % 16 = 3, the fourth string there.
    const ResourceEntry* block
        = Find(ResourceId::Number(RT_STRING.id), ResourceId::Number(static_cast<WORD>(id / kStringsPerBlock + 1)));
    if (block == nullptr)
        return std::nullopt;
    ByteReader reader(block->data);
    // Strings vary in length, so the earlier ones have to be stepped over. The loop ends at the
    // wanted index or when the block runs out of bytes.
    for (unsigned index = 0;; ++index) {
        const std::optional<uint8_t> length = reader.U8();
        if (!length)
            return std::nullopt;
        const std::optional<std::span<const uint8_t>> text = reader.Bytes(*length);
        if (!text)
            return std::nullopt;
        if (index == id % kStringsPerBlock) {
            // A zero length holds the place of an id that has no string.
            if (text->empty())
                return std::nullopt;
            return std::string_view(reinterpret_cast<const char*>(text->data()), text->size());
        }
    }
}

} // namespace platform
