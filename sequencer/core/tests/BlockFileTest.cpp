// Blocks with their events written to a file and read back, and images that are refused.

#include "CoreTest.h"

#include "sequencer/core/BlockFile.h"

#include <array>
#include <cstring>
#include <vector>

namespace {

// _lcreat truncates, so each image written here replaces the last one whole.
constexpr const char* kPath = "C:\\BLOCK.BIN";

// A block over its own slots, as the engine would hand it out.
struct OwnedBlock {
    OwnedBlock() { block.events = slots.data(); block.capacity = kBlockSlots; }
    std::array<Event, kBlockSlots> slots {};
    EventBlock block;
};

Event Slot(uint8_t status, uint16_t offset, uint8_t data1 = 60)
{
    // The other fields are fixed, so slots differ by status, offset and data1 only.
    return Event { data1, 100, 64, 10, status, offset };
}

// The bytes of a block image: base, count, then the given slots (which may be fewer than the count).
std::vector<uint8_t> Image(uint32_t base, uint16_t count, const std::vector<Event>& slots)
{
    // Six bytes of header, 4 for base and 2 for count, so an image of two slots is 6 + 2 *
    // sizeof(Event) bytes even when its count says 3.
    std::vector<uint8_t> bytes(6 + slots.size() * sizeof(Event));
    std::memcpy(bytes.data(), &base, 4);
    std::memcpy(bytes.data() + 4, &count, 2);
    if (!slots.empty())
        std::memcpy(bytes.data() + 6, slots.data(), slots.size() * sizeof(Event));
    return bytes;
}

void WriteFile(const std::vector<uint8_t>& bytes)
{
    HFILE file = _lcreat(kPath, 0);
    // A failed ASSERT returns from this helper only; the test that called it goes on.
    ASSERT_NE(file, HFILE_ERROR);
    ASSERT_EQ(_lwrite(file, bytes.data(), static_cast<UINT>(bytes.size())), bytes.size());
    _lclose(file);
}

BOOL ReadFromFile(EventBlock& block)
{
    HFILE file = _lopen(kPath, OF_READ);
    // EXPECT, since ASSERT needs a function that returns void.
    EXPECT_NE(file, HFILE_ERROR);
    const BOOL read = ReadBlock(block, file);
    _lclose(file);
    return read;
}

bool SameSlots(const Event* a, const Event* b, size_t count)
{
    return std::memcmp(a, b, count * sizeof(Event)) == 0;
}

class BlockFileTest : public CoreTest { };

TEST_F(BlockFileTest, ABlockReadsBackWithItsEventsKeepingItsChain)
{
    OwnedBlock written;
    // Above 65535, so a base cut to 16 bits would not read back.
    written.block.base = 70000;
    written.slots[0] = Slot(0x90, 0);
    written.slots[1] = Slot(0xB0, 5, 7);
    written.slots[2] = Slot(0x90, 300, 64);
    written.slots[3] = Slot(EK_END, 300);
    written.block.count = 4;

    HFILE file = _lcreat(kPath, 0);
    ASSERT_NE(file, HFILE_ERROR);
    EXPECT_EQ(WriteBlock(written.block, file), 6u + 4 * sizeof(Event));
    _lclose(file);

    OwnedBlock read;
    EventBlock neighbour;
    read.block.prev = &neighbour;
    // Lies past the count of 4, so a read that touched more slots than the image holds would show.
    read.slots[10] = Slot(0x80, 9);
    ASSERT_TRUE(ReadFromFile(read.block));
    EXPECT_EQ(read.block.base, 70000u);
    EXPECT_EQ(read.block.count, 4);
    EXPECT_TRUE(SameSlots(read.slots.data(), written.slots.data(), 4));
    EXPECT_EQ(read.block.prev, &neighbour);
    EXPECT_EQ(read.block.next, nullptr);
    EXPECT_EQ(read.block.events, read.slots.data());
    EXPECT_EQ(read.slots[10].status, 0x80); // slots past the count are left alone
}

TEST_F(BlockFileTest, AShortOrMeaninglessImageLeavesTheBlockUntouched)
{
    const Event note = Slot(0x90, 4);
    const Event end = Slot(EK_END, 4);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    // One byte short of the six-byte header.
    std::vector<uint8_t> cutHeader = Image(5, 2, {});
    cutHeader.pop_back();
    std::vector<uint8_t> cutSlot = Image(5, 2, { note, end });
    cutSlot.pop_back();
    // The oversized image really carries kBlockSlots + 1 slots, so its count gets it refused and
    // not a short file. The last image has offsets 9, 4, 4.
    const Case cases[] = {
        { "empty file", {} },
        { "header cut short", cutHeader },
        { "fewer slots than the count", Image(5, 3, { note, end }) },
        { "last slot cut short", cutSlot },
        { "no slots", Image(5, 0, {}) },
        { "more slots than a block has", Image(5, kBlockSlots + 1, std::vector<Event>(kBlockSlots + 1, end)) },
        { "no end marker", Image(5, 2, { note, note }) },
        { "slots out of time order", Image(5, 3, { Slot(0x90, 9), note, end }) },
    };
    for (const Case& c : cases) {
        WriteFile(c.bytes);
        OwnedBlock block;
        // The images carry base 5, so a header stored before the refusal would show.
        block.block.base = 1;
        block.block.count = 1;
        block.slots[0] = Slot(EK_END, 0);
        // The copy's block still points at the original's slots, so the comparison below uses the
        // copy's own array.
        const OwnedBlock before = block;
        EXPECT_FALSE(ReadFromFile(block.block)) << c.name;
        EXPECT_EQ(block.block.base, 1u) << c.name;
        EXPECT_EQ(block.block.count, 1) << c.name;
        EXPECT_TRUE(SameSlots(block.slots.data(), before.slots.data(), kBlockSlots)) << c.name;
    }
}

TEST_F(BlockFileTest, ABlockWithoutSlotsReadsNothing)
{
    // A well-formed image, so only the block's missing slots can cause the refusal.
    WriteFile(Image(5, 2, { Slot(0x90, 4), Slot(EK_END, 4) }));
    EventBlock block;
    EXPECT_FALSE(ReadFromFile(block));
    EXPECT_EQ(block.count, 0);
    EXPECT_EQ(block.base, 0u);
}

} // namespace
