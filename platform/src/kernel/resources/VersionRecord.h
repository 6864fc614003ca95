#pragma once
// Finds values in a 16-bit version record. Every block is WORD total length, WORD value length,
// a NUL-terminated key, padding to 4 bytes, the value, padding to 4 bytes and the child blocks,
// each on a 4-byte boundary counted from the start of the record. Every length is checked against
// its enclosing block before it is trusted.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace platform {

class VersionRecord {
public:
    // The value at a path of keys separated by backslashes ("\\" or "" for the root's value);
    // keys are compared without regard to case. nullopt when absent or malformed.
    [[nodiscard]] static std::optional<std::span<const uint8_t>> Query(
        std::span<const uint8_t> record, std::string_view path);
};

} // namespace platform
