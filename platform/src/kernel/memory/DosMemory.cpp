/*
 * Hands out zeroed blocks that stand for memory below 1 MB, each known by a selector and by a
 * real-mode segment. The bytes live in ordinary host vectors; the segments are just numbers, kept
 * in a map sorted by address. Allocation looks for a gap in that map, and both lookups end in the
 * same vector, so what is written through one address is seen through the other. A mutex guards
 * the map, but a returned pointer is used outside it and lasts until its block is freed.
 */
#include "kernel/memory/DosMemory.h"

#include "kernel/HandleValues.h"
#include "platform/AllocationFaults.h"
#include "platform/Dos.h"

namespace platform {

namespace {

    // The part of the first megabyte that programs may get: above DOS and below the video memory.
    constexpr uint32_t kFirstSegment = 0x1000;
    constexpr uint32_t kEndSegment = 0xA000;
    constexpr uint32_t kParagraphBytes = 16;

} // namespace

DosMemory& DosMemory::Instance()
{
    static DosMemory* memory = new DosMemory;
    return *memory;
}

std::optional<DosMemory::Handles> DosMemory::Allocate(DWORD bytes)
{
    if (bytes == 0 || ShouldFailAllocation())
        return std::nullopt;
    // Rounded up to whole paragraphs: 17 bytes take 2.
    uint32_t paragraphs = (bytes + kParagraphBytes - 1) / kParagraphBytes;
    std::lock_guard lock(m_mutex);
    // First fit between the blocks, which the map keeps in address order.
    uint32_t segment = kFirstSegment;
    for (const auto& [start, block] : m_bySegment) {
        // The gap before this block. With 2 paragraphs used at 0x1000 and the next block at
        // 0x1010, segment is 0x1002 and the gap is 14 paragraphs.
        if (start - segment >= paragraphs)
            break;
        segment = start + block.paragraphs;
    }
    if (segment + paragraphs > kEndSegment)
        return std::nullopt;
    // Taken after the space check, so a request that finds no room uses up no handle value.
    WORD selector = AllocateHandleValue();
    if (selector == 0)
        return std::nullopt;
    Block& block = m_bySegment[static_cast<WORD>(segment)];
    block.selector = selector;
    block.paragraphs = paragraphs;
    block.bytes.assign(paragraphs * kParagraphBytes, 0);
    return Handles { selector, static_cast<WORD>(segment) };
}

bool DosMemory::Free(WORD selector)
{
    std::lock_guard lock(m_mutex);
    for (auto it = m_bySegment.begin(); it != m_bySegment.end(); ++it) {
        if (it->second.selector == selector) {
            ReleaseHandleValue(selector);
            m_bySegment.erase(it);
            return true;
        }
    }
    return false;
}

uint8_t* DosMemory::AtSelector(WORD selector, WORD offset, size_t bytes)
{
    std::lock_guard lock(m_mutex);
    for (auto& [segment, block] : m_bySegment) {
        if (block.selector == selector)
            return size_t(offset) + bytes <= block.bytes.size() ? block.bytes.data() + offset : nullptr;
    }
    return nullptr;
}

uint8_t* DosMemory::AtRealMode(WORD segment, WORD offset, size_t bytes)
{
    // Different pairs can name one byte: 0x1000:0x0010 and 0x1001:0x0000 are both 0x10010.
    uint32_t linear = uint32_t(segment) * kParagraphBytes + offset;
    std::lock_guard lock(m_mutex);
    auto it = m_bySegment.upper_bound(static_cast<WORD>(linear / kParagraphBytes));
    if (it == m_bySegment.begin())
        return nullptr;
    // upper_bound finds the first block past the address, so the one before it is the last that
    // starts at or below it.
    --it;
    uint32_t blockStart = uint32_t(it->first) * kParagraphBytes;
    size_t inside = linear - blockStart;
    if (inside + bytes > it->second.bytes.size())
        return nullptr;
    return it->second.bytes.data() + inside;
}

} // namespace platform

DWORD GlobalDosAlloc(DWORD bytes)
{
    auto handles = platform::DosMemory::Instance().Allocate(bytes);
    // Selector in the low word, segment in the high word; 0 means failure.
    return handles ? MAKELONG(handles->selector, handles->segment) : 0;
}

UINT GlobalDosFree(UINT selector)
{
    return platform::DosMemory::Instance().Free(selector) ? 0 : selector;
}

LPVOID MAKELP(WORD selector, WORD offset)
{
    return platform::DosMemory::Instance().AtSelector(selector, offset, 1);
}
