#pragma once
// Builds a little-endian byte image of a resource.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace rescomp {

class ByteWriter {
public:
    void U8(uint8_t value) { m_bytes.push_back(value); }
    void U16(uint16_t value);
    void U32(uint32_t value);
    void Bytes(std::span<const uint8_t> bytes) { m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end()); }
    void Text(std::string_view text); // the characters only
    void CString(std::string_view text); // the characters and a terminating NUL
    // Pads with zero bytes to a multiple of 4 from the start of this image.
    void AlignTo4();
    void PatchU16(size_t offset, uint16_t value);

    [[nodiscard]] size_t Size() const { return m_bytes.size(); }
    [[nodiscard]] const std::vector<uint8_t>& Data() const { return m_bytes; }
    [[nodiscard]] std::vector<uint8_t> Take() { return std::move(m_bytes); }

private:
    std::vector<uint8_t> m_bytes;
};

} // namespace rescomp
