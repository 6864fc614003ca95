#pragma once
// The compiled resources of one script, and their layout as a 16-bit .RES image: for each
// resource its type and name (0xFF and a WORD, or an upper-case NUL-terminated string), a WORD of
// memory flags, a DWORD size and the data, one after another with no padding. String tables are
// gathered into their blocks of 16 and laid out after the other resources, by block number.

#include "Diagnostic.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rescomp {

// A resource type or name: a number, or an upper-case string.
struct ResourceName {
    std::optional<uint16_t> number;
    std::string text;

    [[nodiscard]] static ResourceName Number(uint16_t value) { return ResourceName { value, {} }; }
    [[nodiscard]] static ResourceName Text(std::string_view name);
    [[nodiscard]] std::string Describe() const;
    friend bool operator==(const ResourceName&, const ResourceName&) = default;
};

// Memory flags of a resource entry.
inline constexpr uint16_t kMemMoveable = 0x0010;
inline constexpr uint16_t kMemPure = 0x0020;
inline constexpr uint16_t kMemPreload = 0x0040;
inline constexpr uint16_t kMemDiscardable = 0x1000;
inline constexpr uint16_t kDefaultMemoryFlags = kMemMoveable | kMemPure | kMemDiscardable;

struct CompiledResource {
    ResourceName type;
    ResourceName name;
    uint16_t memoryFlags = kDefaultMemoryFlags;
    std::vector<uint8_t> data;
};

class ResourceSet {
public:
    // Refuses a second resource of the same type and name.
    [[nodiscard]] bool Add(CompiledResource resource, std::string& error);
    // Refuses a second string with the same id and a string longer than its length byte allows.
    [[nodiscard]] bool AddString(uint16_t id, std::string text, uint16_t memoryFlags, std::string& error);
    // The next free number of a numeric type, for the single images of icon and cursor groups.
    [[nodiscard]] uint16_t NextFreeNumber(uint16_t type) const;

    [[nodiscard]] std::vector<uint8_t> Serialize() const;

private:
    struct StringBlock {
        uint16_t memoryFlags = kDefaultMemoryFlags;
        std::map<unsigned, std::string> strings; // index 0..15 within the block
    };

    std::vector<CompiledResource> m_resources;
    std::map<uint16_t, StringBlock> m_stringBlocks; // by block number, id / 16 + 1
};

} // namespace rescomp
