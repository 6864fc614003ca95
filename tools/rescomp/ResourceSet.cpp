/*
 * Collects resources in the order they are added and strings by block, then writes both out as one
 * byte image. Add and AddString refuse duplicates on entry, so Serialize has no errors to report.
 * Strings stay apart until then because the strings of one block may come from several tables.
 */
#include "ResourceSet.h"

#include "ByteWriter.h"
#include "TextUtil.h"

#include <algorithm>

namespace rescomp {

namespace {

    constexpr uint16_t kStringType = 6;
    constexpr size_t kStringsPerBlock = 16;
    // A string's length is stored in a single byte.
    constexpr size_t kMaxStringLength = 255;

    void WriteName(ByteWriter& out, const ResourceName& name)
    {
        // Tests whether a number is present, not whether it is nonzero, so number 0 is still
        // written in the numeric form.
        if (name.number) {
            out.U8(0xFF);
            out.U16(*name.number);
        } else {
            out.CString(name.text);
        }
    }

    void WriteEntry(ByteWriter& out, const ResourceName& type, const ResourceName& name, uint16_t memoryFlags,
        const std::vector<uint8_t>& data)
    {
        WriteName(out, type);
        WriteName(out, name);
        out.U16(memoryFlags);
        out.U32(static_cast<uint32_t>(data.size()));
        out.Bytes(data);
    }

} // namespace

ResourceName ResourceName::Text(std::string_view name)
{
    return ResourceName { std::nullopt, ToUpperAscii(name) };
}

std::string ResourceName::Describe() const
{
    return number ? std::to_string(*number) : "\"" + text + "\"";
}

bool ResourceSet::Add(CompiledResource resource, std::string& error)
{
    // Text names were folded to upper case by Text, so "Logo" and "LOGO" collide. Number 1 and the
    // text "1" are different names.
    const bool duplicate = std::any_of(m_resources.begin(), m_resources.end(),
        [&](const CompiledResource& other) { return other.type == resource.type && other.name == resource.name; });
    if (duplicate) {
        error = "resource " + resource.name.Describe() + " of type " + resource.type.Describe() + " is defined twice";
        return false;
    }
    m_resources.push_back(std::move(resource));
    return true;
}

bool ResourceSet::AddString(uint16_t id, std::string text, uint16_t memoryFlags, std::string& error)
{
    // Refused before the block is looked up, so a string that is too long does not leave an empty
    // block behind.
    if (text.size() > kMaxStringLength) {
        error = "string " + std::to_string(id) + " is longer than 255 characters";
        return false;
    }
    // Id 17 goes to block 17 / 16 + 1 = 2 at index 1. The highest id, 65535, goes to block 4096 at
    // index 15.
    const auto blockNumber = static_cast<uint16_t>(id / kStringsPerBlock + 1);
    auto [block, created] = m_stringBlocks.try_emplace(blockNumber);
    // The flags of the first string to reach a block hold for the whole block; those of later
    // tables are ignored.
    if (created)
        block->second.memoryFlags = memoryFlags;
    if (!block->second.strings.emplace(id % kStringsPerBlock, std::move(text)).second) {
        error = "string " + std::to_string(id) + " is defined twice";
        return false;
    }
    return true;
}

// Goes one above the highest number in use, so gaps are not filled and the first number is 1. Text
// names do not count.
uint16_t ResourceSet::NextFreeNumber(uint16_t type) const
{
    uint16_t highest = 0;
    for (const CompiledResource& resource : m_resources)
        if (resource.type.number == type && resource.name.number)
            highest = std::max(highest, *resource.name.number);
    return static_cast<uint16_t>(highest + 1);
}

std::vector<uint8_t> ResourceSet::Serialize() const
{
    ByteWriter out;
    for (const CompiledResource& resource : m_resources)
        WriteEntry(out, resource.type, resource.name, resource.memoryFlags, resource.data);
    for (const auto& [blockNumber, block] : m_stringBlocks) {
        ByteWriter data;
        for (unsigned index = 0; index < kStringsPerBlock; ++index) {
            const auto string = block.strings.find(index);
            // A missing string still takes a zero length byte, because a string is found by its
            // position in the block. A block holding only "Hi" at index 1 is 18 bytes long: one
            // zero, the length 2 with two letters, and 14 zeros.
            if (string == block.strings.end()) {
                data.U8(0);
                continue;
            }
            data.U8(static_cast<uint8_t>(string->second.size()));
            data.Text(string->second);
        }
        WriteEntry(
            out, ResourceName::Number(kStringType), ResourceName::Number(blockNumber), block.memoryFlags, data.Data());
    }
    return out.Take();
}

} // namespace rescomp
