/*
 * Looks up a value in a version record by walking a path of keys down its tree of blocks. Query
 * reads the root and lets FindChild pick one child per key; both rely on ReadBlock, which checks a
 * block against the end of its parent. Offsets are counted from the start of the record at every
 * level, because the alignment is too. Nothing is copied: keys and values are views into the
 * record.
 */
#include "kernel/resources/VersionRecord.h"

#include "kernel/resources/ByteReader.h"

#include <algorithm>

namespace platform {

namespace {

    constexpr size_t kHeaderBytes = 4;

    // Rounds up to a multiple of 4: 13 gives 16, and 16 stays 16.
    size_t AlignTo4(size_t offset)
    {
        return (offset + 3) & ~static_cast<size_t>(3);
    }

    struct Block {
        size_t end = 0; // one past its last byte
        std::string_view key;
        std::span<const uint8_t> value;
        size_t childrenStart = 0;
    };

    // The block at offset, which must lie within [offset, limit).
    std::optional<Block> ReadBlock(std::span<const uint8_t> record, size_t offset, size_t limit)
    {
        // The span is cut at limit but still starts at the record's first byte, so that reader
        // positions can be aligned directly.
        ByteReader reader(record.first(limit));
        if (!reader.Seek(offset))
            return std::nullopt;
        const std::optional<uint16_t> length = reader.U16();
        const std::optional<uint16_t> valueLength = reader.U16();
        // The length counts its own 4 header bytes. Seek has shown that offset is not past limit,
        // so the subtraction cannot wrap.
        if (!length || !valueLength || *length < kHeaderBytes || *length > limit - offset)
            return std::nullopt;
        Block block;
        block.end = offset + *length;
        // This second reader stops at the block's own end, so a key without a NUL cannot run on
        // into the next block.
        ByteReader inside(record.first(block.end));
        if (!inside.Seek(reader.Position()))
            return std::nullopt;
        const std::optional<std::string_view> key = inside.CString();
        if (!key)
            return std::nullopt;
        block.key = *key;
        const size_t valueStart = AlignTo4(inside.Position());
        if (*valueLength == 0) {
            // A block without a value may end before its padding.
            block.value = record.subspan(std::min(valueStart, block.end), 0);
            // This may lie past the end: a block at 0 with length 9 and a 4-character key has its
            // NUL at 8 and childrenStart 12. FindChild then finds no room for a child.
            block.childrenStart = valueStart;
            return block;
        }
        if (valueStart > block.end || *valueLength > block.end - valueStart)
            return std::nullopt;
        block.value = record.subspan(valueStart, *valueLength);
        block.childrenStart = AlignTo4(valueStart + *valueLength);
        return block;
    }

    char ToUpper(char c)
    {
        return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }

    bool EqualsIgnoreCase(std::string_view a, std::string_view b)
    {
        if (a.size() != b.size())
            return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (ToUpper(a[i]) != ToUpper(b[i]))
                return false;
        return true;
    }

    std::optional<Block> FindChild(std::span<const uint8_t> record, const Block& parent, std::string_view key)
    {
        // Fewer than 4 bytes left cannot hold a header and end the search. A block is at least 4
        // bytes long, so offset grows on each pass.
        for (size_t offset = parent.childrenStart; offset + kHeaderBytes <= parent.end;) {
            const std::optional<Block> child = ReadBlock(record, offset, parent.end);
            // A malformed child ends the search, since its length cannot be relied on to reach the
            // next one.
            if (!child)
                return std::nullopt;
            if (EqualsIgnoreCase(child->key, key))
                return child;
            offset = AlignTo4(child->end);
        }
        return std::nullopt;
    }

} // namespace

std::optional<std::span<const uint8_t>> VersionRecord::Query(std::span<const uint8_t> record, std::string_view path)
{
    std::optional<Block> block = ReadBlock(record, 0, record.size());
    while (block) {
        while (!path.empty() && path.front() == '\\')
            path.remove_prefix(1);
        if (path.empty())
            return block->value;
        const size_t separator = path.find('\\');
        const std::string_view key = path.substr(0, separator);
        // The separator stays in the path and is dropped on the next pass. For "\A\B" the first
        // key is "A" and "\B" remains; then "B" is sought among the children of A, and the empty
        // path returns its value.
        path.remove_prefix(separator == std::string_view::npos ? path.size() : separator);
        block = FindChild(record, *block, key);
    }
    return std::nullopt;
}

} // namespace platform
