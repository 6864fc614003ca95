#pragma once
// A bounds-checked little-endian reader over bytes that came from outside (compiled resource
// tables, version records copied by the programs): every read says whether the bytes were there.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace platform {

class ByteReader {
public:
    explicit ByteReader(std::span<const uint8_t> bytes)
        : m_bytes(bytes)
    {
    }

    [[nodiscard]] size_t Position() const { return m_position; }
    [[nodiscard]] size_t Remaining() const { return m_bytes.size() - m_position; }
    [[nodiscard]] bool AtEnd() const { return m_position == m_bytes.size(); }

    [[nodiscard]] std::optional<uint8_t> U8();
    [[nodiscard]] std::optional<uint16_t> U16();
    [[nodiscard]] std::optional<uint32_t> U32();
    [[nodiscard]] std::optional<std::span<const uint8_t>> Bytes(size_t count);
    // The characters up to a NUL, which is consumed too; nullopt when no NUL comes before the end.
    [[nodiscard]] std::optional<std::string_view> CString();
    // Moves to an absolute position; false (and no move) past the end.
    [[nodiscard]] bool Seek(size_t position);

private:
    std::span<const uint8_t> m_bytes;
    size_t m_position = 0;
};

} // namespace platform
