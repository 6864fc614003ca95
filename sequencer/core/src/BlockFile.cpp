/*
 * Stores an event block as a packed header followed by its used slots, and reads it back. Reading
 * checks everything in a local copy first, so a failure leaves the block unchanged, though the
 * file position has moved.
 */
#include "sequencer/core/BlockFile.h"

#include <array>
#include <cstring>

namespace {

#pragma pack(push, 1)
// Packed to 6 bytes; padding would change the file layout.
struct BlockImage {
    uint32_t base;
    uint16_t count;
};
#pragma pack(pop)

bool InTimeOrder(const std::array<Event, kBlockSlots>& slots, uint16_t count)
{
    for (uint16_t i = 1; i < count; ++i) {
        if (slots[i].offset < slots[i - 1].offset)
            return false;
    }
    return true;
}

} // namespace

UINT WriteBlock(const EventBlock& block, HFILE file)
{
    const BlockImage image { block.base, block.count };
    const UINT slotBytes = static_cast<UINT>(block.count) * sizeof(Event);
    if (_lwrite(file, &image, sizeof image) != sizeof image)
        return HFILE_ERROR;
    // An empty block skips this call because _lwrite with 0 bytes cuts or extends the file at the
    // current position.
    if (slotBytes != 0 && _lwrite(file, block.events, slotBytes) != slotBytes)
        return HFILE_ERROR;
    return sizeof image + slotBytes;
}

BOOL ReadBlock(EventBlock& block, HFILE file)
{
    BlockImage image {};
    if (_lread(file, &image, sizeof image) != sizeof image)
        return FALSE;
    const uint16_t slotCount = block.capacity < kBlockSlots ? block.capacity : kBlockSlots;
    // A count of 0 is refused, as the last slot is read below.
    if (!block.events || image.count == 0 || image.count > slotCount)
        return FALSE;
    std::array<Event, kBlockSlots> slots {};
    const UINT slotBytes = static_cast<UINT>(image.count) * sizeof(Event);
    if (_lread(file, slots.data(), slotBytes) != slotBytes)
        return FALSE;
    // Equal offsets count as ordered.
    if (slots[image.count - 1].status != EK_END || !InTimeOrder(slots, image.count))
        return FALSE;
    std::memcpy(block.events, slots.data(), slotBytes);
    block.base = image.base;
    block.count = image.count;
    return TRUE;
}
