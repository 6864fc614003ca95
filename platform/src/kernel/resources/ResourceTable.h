#pragma once
// Reads a module's compiled resources, laid out as a 16-bit .RES image: per resource its type and
// name (0xFF and a WORD, or a NUL-terminated string), WORD memory flags, DWORD size and the data.
// A table whose entries run past its end is refused as a whole.

#include "kernel/resources/ResourceId.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace platform {

struct ResourceEntry {
    ResourceId type;
    ResourceId name;
    WORD memoryFlags = 0;
    size_t dataOffset = 0; // from the start of the table
    std::span<const uint8_t> data;
};

class ResourceTable {
public:
    // nullopt when the bytes are not a well-formed table; no bytes make an empty table.
    [[nodiscard]] static std::optional<ResourceTable> Parse(std::span<const uint8_t> bytes);

    [[nodiscard]] const ResourceEntry* Find(const ResourceId& type, const ResourceId& name) const;
    [[nodiscard]] const ResourceEntry* FindFirstOfType(const ResourceId& type) const;
    [[nodiscard]] const std::vector<ResourceEntry>& Entries() const { return m_entries; }

    // String `id` of a table: its block is string resource id / 16 + 1, which holds 16 strings
    // each as a length byte and its characters. nullopt when absent, empty or cut short.
    [[nodiscard]] std::optional<std::string_view> FindString(UINT id) const;

private:
    std::vector<ResourceEntry> m_entries;
};

} // namespace platform
