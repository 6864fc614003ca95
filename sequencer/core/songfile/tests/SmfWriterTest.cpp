/*
 * Checks the bytes an SmfWriter puts out: variable-length numbers, channel events, and fixed-size
 * numbers in both byte orders that are patched afterwards. Each test starts with an empty writer,
 * makes a few calls and compares the whole buffer.
 */
#include "sequencer/songfile/SmfWriter.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace {

struct VarLenCase {
    uint32_t value;
    std::vector<uint8_t> bytes;
};

// The stream keeps std::hex once it is set, so it is put back to decimal for whatever is printed
// next.
std::ostream& operator<<(std::ostream& stream, const VarLenCase& c)
{
    return stream << "0x" << std::hex << c.value << std::dec;
}

class VarLenTest : public testing::TestWithParam<VarLenCase> { };

// The values sit on both sides of each change in length. 0x2000, for instance, is 64 * 128, so its
// upper seven bits 0x40 get the continuation bit and become C0, and the lower seven are 00.
TEST_P(VarLenTest, WritesSevenBitsAByteMostSignificantFirst)
{
    SmfWriter writer;
    writer.PutVarLen(GetParam().value);
    EXPECT_EQ(writer.Bytes(), GetParam().bytes);
    EXPECT_EQ(writer.Count(), GetParam().bytes.size());
}

INSTANTIATE_TEST_SUITE_P(Quantities, VarLenTest,
    testing::Values(VarLenCase { 0, { 0x00 } }, VarLenCase { 0x40, { 0x40 } }, VarLenCase { 0x7F, { 0x7F } },
        VarLenCase { 0x80, { 0x81, 0x00 } }, VarLenCase { 0x2000, { 0xC0, 0x00 } },
        VarLenCase { 0x3FFF, { 0xFF, 0x7F } }, VarLenCase { 0x4000, { 0x81, 0x80, 0x00 } },
        VarLenCase { 0x0FFFFFFF, { 0xFF, 0xFF, 0xFF, 0x7F } },
        // Past four bytes a fifth keeps the value whole.
        VarLenCase { 0x10000000, { 0x81, 0x80, 0x80, 0x80, 0x00 } }));

TEST(SmfWriterTest, ChannelEventsAlwaysCarryTheirStatusAndOnlyTheirDataBytes)
{
    SmfWriter writer;
    const uint8_t noteOn[] = { 0x90, 60, 100 };
    // The 99 here and in the next array is a third byte that must not be written, since these two
    // events have one data byte.
    const uint8_t program[] = { 0xC3, 5, 99 };
    const uint8_t pressure[] = { 0xD0, 7, 99 };
    const uint8_t bend[] = { 0xE1, 0, 64 };
    writer.PutChannelEvent(0, noteOn);
    // The same status comes twice in a row and is still written twice: the writer uses no running
    // status. The delta 0x80 takes two bytes, 81 00.
    writer.PutChannelEvent(0x80, noteOn);
    writer.PutChannelEvent(1, program);
    writer.PutChannelEvent(0, pressure);
    writer.PutChannelEvent(0, bend);
    const std::vector<uint8_t> expected { 0x00, 0x90, 60, 100, 0x81, 0x00, 0x90, 60, 100, 0x01, 0xC3, 5, 0x00, 0xD0, 7,
        0x00, 0xE1, 0, 64 };
    EXPECT_EQ(writer.Bytes(), expected);
}

TEST(SmfWriterTest, NumbersAndPatches)
{
    SmfWriter writer;
    writer.PutTag("MTrk");
    writer.PutBE32(0);
    // Only the count starts again; the eight bytes written so far stay in the buffer. That is why
    // Count gives 2 + 4 = 6 below although the buffer holds 14 bytes.
    writer.ResetCount();
    writer.PutBE16(0x1234);
    writer.PutLE32(0x01020304);
    EXPECT_EQ(writer.Count(), 6u);
    // Patch offsets count from the start of the buffer, whatever ResetCount did: 4 is the number
    // behind the tag, and 10 is 4 + 4 + 2, the little-endian one.
    writer.PatchBE32(4, 0xA1B2C3D4);
    writer.PatchLE32(10, 0xA1B2C3D4);
    const std::vector<uint8_t> expected { 'M', 'T', 'r', 'k', 0xA1, 0xB2, 0xC3, 0xD4, 0x12, 0x34, 0xD4, 0xC3, 0xB2, 0xA1 };
    EXPECT_EQ(writer.Bytes(), expected);
}

} // namespace
