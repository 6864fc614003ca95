/*
 * Assembles a dialog template in the packed 16-bit layout: a header, an optional font, then the
 * items, with no alignment padding between them. The constructor writes the header, and each later
 * call appends to the same byte vector, so calls must follow the order of the template. Nothing is
 * validated, which lets a test produce templates that a parser should reject.
 */
#pragma once
// Writes DIALOG templates byte by byte for the tests, malformed ones included.

#include "platform/Types.h"

#include <cstdint>
#include <string>
#include <vector>

namespace rack::testing {

class TemplateBuilder {
public:
    TemplateBuilder(DWORD style, int x, int y, int cx, int cy, const std::string& caption, std::string menu = "",
        std::string className = "")
    {
        U32(style);
        m_bytes.push_back(0); // the item count, counted as items come
        // Negative coordinates are stored as their 16-bit pattern, so -1 becomes FF FF.
        for (int v : { x, y, cx, cy })
            U16(static_cast<WORD>(v));
        String(menu);
        String(className);
        String(caption);
    }

    // Belongs before the first item. A reader expects these fields only if the style passed to the
    // constructor contains DS_SETFONT; the builder does not set that bit.
    TemplateBuilder& Font(WORD points, const std::string& face)
    {
        U16(points);
        String(face);
        return *this;
    }

    // A predefined class by its byte (0x80 "BUTTON" ...), or a class by name.
    TemplateBuilder& Item(int x, int y, int cx, int cy, WORD id, DWORD style, uint8_t classByte,
        const std::string& text, uint8_t creationBytes = 0)
    {
        ItemHead(x, y, cx, cy, id, style);
        m_bytes.push_back(classByte);
        return ItemTail(text, creationBytes);
    }
    // The class is written as zero-terminated text here, where the other overload writes a single
    // byte; the rest of the item is the same.
    TemplateBuilder& Item(int x, int y, int cx, int cy, WORD id, DWORD style, const std::string& className,
        const std::string& text, uint8_t creationBytes = 0)
    {
        ItemHead(x, y, cx, cy, id, style);
        String(className);
        return ItemTail(text, creationBytes);
    }

    const std::vector<uint8_t>& Bytes() const { return m_bytes; }

private:
    void ItemHead(int x, int y, int cx, int cy, WORD id, DWORD style)
    {
        // The count is the byte at offset 4, right after the four style bytes. It is one byte
        // wide, so a 256th item would wrap it to 0.
        ++m_bytes[4];
        for (int v : { x, y, cx, cy })
            U16(static_cast<WORD>(v));
        U16(id);
        U32(style);
    }
    TemplateBuilder& ItemTail(const std::string& text, uint8_t creationBytes)
    {
        String(text);
        // The length byte counts only the creation data after it, which is filled with zeros.
        m_bytes.push_back(creationBytes);
        for (uint8_t i = 0; i < creationBytes; ++i)
            m_bytes.push_back(0);
        return *this;
    }
    // Low byte first: 0x1234 is stored as 34 12. U32 builds on this by writing its low word first.
    void U16(WORD v)
    {
        m_bytes.push_back(static_cast<uint8_t>(v));
        m_bytes.push_back(static_cast<uint8_t>(v >> 8));
    }
    void U32(DWORD v)
    {
        U16(LOWORD(v));
        U16(HIWORD(v));
    }
    // Copies the full length of the string, so a zero inside it is written too and ends the text
    // early for a reader.
    void String(const std::string& s)
    {
        m_bytes.insert(m_bytes.end(), s.begin(), s.end());
        m_bytes.push_back(0);
    }

    std::vector<uint8_t> m_bytes;
};

} // namespace rack::testing
