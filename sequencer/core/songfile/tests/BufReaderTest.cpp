/*
 * Checks BufReader on files, on bytes in memory and with failing allocations. The file tests read
 * a known byte pattern, so each value shows which position it came from. Moves are relative to the
 * current position, and the tests pin down how they are cut at both ends.
 */
#include "SongFileTest.h"

#include "sequencer/songfile/BufReader.h"

#include "platform/AllocationFaults.h"

#include <fstream>

namespace {

class BufReaderTest : public SongFileTest {
protected:
    // A file of `size` bytes whose byte i is i mod 251, on the test drive.
    std::string MakeFile(uint32_t size)
    {
        std::ofstream out(HostPath("DATA.BIN"), std::ios::binary);
        // 251 shares no factor with the power-of-two buffer sizes, so a refill from the wrong
        // place shows: 16384 bytes off shifts the value by 69.
        for (uint32_t i = 0; i < size; ++i)
            out.put(static_cast<char>(i % 251));
        return DosPath("DATA.BIN");
    }
};

TEST_F(BufReaderTest, ReadsAcrossRefillsOfItsBuffer)
{
    // With a buffer of 16384 bytes this takes three fills, the last one partial.
    BufReader reader(MakeFile(40000).c_str());
    ASSERT_TRUE(reader.IsOpen());
    EXPECT_EQ(reader.Remaining(), 40000u);
    uint8_t byte = 0;
    for (uint32_t i = 0; i < 40000; ++i) {
        ASSERT_TRUE(reader.ReadByte(byte));
        ASSERT_EQ(byte, i % 251) << i;
    }
    EXPECT_FALSE(reader.ReadByte(byte));
    EXPECT_EQ(reader.Position(), 40000u);
    EXPECT_EQ(reader.Remaining(), 0u);
}

TEST_F(BufReaderTest, ReadCountsOnlyWholeReads)
{
    BufReader reader(MakeFile(100).c_str());
    uint8_t bytes[64] = {};
    EXPECT_EQ(reader.Read(bytes, 64), 64);
    EXPECT_EQ(bytes[63], 63);
    EXPECT_EQ(reader.Read(bytes, 64), 0) << "only 36 bytes were left";
}

TEST_F(BufReaderTest, SeeksInsideAndOutsideItsBuffer)
{
    BufReader reader(MakeFile(40000).c_str());
    uint8_t byte = 0;
    // The first read fills the buffer and leaves the position at 1, so -1 means byte 0 and -2 lies
    // before the file.
    ASSERT_TRUE(reader.ReadByte(byte));
    EXPECT_TRUE(reader.IsInBuffer(-1));
    EXPECT_FALSE(reader.IsInBuffer(-2));

    EXPECT_EQ(reader.Seek(99), 100u);
    ASSERT_TRUE(reader.ReadByte(byte));
    EXPECT_EQ(byte, 100);
    // The last read moved the position to 101, hence 30101, which is beyond the first buffer.
    EXPECT_EQ(reader.Seek(30000), 30101u);
    ASSERT_TRUE(reader.ReadByte(byte));
    EXPECT_EQ(byte, 30101 % 251);
    EXPECT_EQ(reader.Seek(-100000), 0u) << "a move before the start is cut to it";
    ASSERT_TRUE(reader.ReadByte(byte));
    EXPECT_EQ(byte, 0);
}

TEST_F(BufReaderTest, SkipStopsAtTheEnd)
{
    BufReader reader(MakeFile(1000).c_str());
    EXPECT_TRUE(reader.Skip(999));
    EXPECT_FALSE(reader.Skip(2));
    EXPECT_EQ(reader.Position(), 1000u);
    // In 32 bits, 1000 + 0xFFFFFFFF wraps round to 999, so a plain sum would look like a valid
    // position.
    EXPECT_FALSE(reader.Skip(0xFFFFFFFF));
}

// Which allocation fails, and the buffer the reader gets by then: after a failed 4096-byte probe it
// starts at 256, else at 16384, halving while an allocation fails.
struct ShortHeapCase {
    unsigned failingAllocation; // 0: none
    int32_t bufferSize;
};

class ShortHeapTest : public BufReaderTest, public testing::WithParamInterface<ShortHeapCase> { };

TEST_P(ShortHeapTest, BufferSizeFollowsTheHeap)
{
    const std::string path = MakeFile(20000);
    // Set just before the reader is built and cleared right after, to hit only the allocations of
    // its constructor.
    platform::testing::FailNthAllocation(GetParam().failingAllocation);
    BufReader reader(path.c_str());
    platform::testing::ResetAllocationFaults();
    ASSERT_TRUE(reader.IsOpen());
    uint8_t byte = 0;
    ASSERT_TRUE(reader.ReadByte(byte));
    // The position is 1 by now. For a buffer of 256, offset 254 is byte 255, the last one held,
    // and 255 is byte 256, the first outside. The file is longer than the largest buffer, so its
    // end does not blur the result.
    EXPECT_TRUE(reader.IsInBuffer(GetParam().bufferSize - 2));
    EXPECT_FALSE(reader.IsInBuffer(GetParam().bufferSize - 1));
}

INSTANTIATE_TEST_SUITE_P(Heaps, ShortHeapTest,
    testing::Values(ShortHeapCase { 1, 256 }, ShortHeapCase { 2, 8192 }, ShortHeapCase { 0, 16384 }),
    [](const testing::TestParamInfo<ShortHeapCase>& info) { return "buffer" + std::to_string(info.param.bufferSize); });

TEST_F(BufReaderTest, NoBufferOrNoFileIsNotOpen)
{
    const std::string path = MakeFile(10);
    platform::testing::FailAllocationsFrom(1);
    BufReader starved(path.c_str());
    EXPECT_FALSE(starved.IsOpen());
    platform::testing::ResetAllocationFaults();
    BufReader missing(DosPath("NOFILE.MID").c_str());
    EXPECT_FALSE(missing.IsOpen());
    uint8_t byte = 0;
    EXPECT_FALSE(missing.ReadByte(byte));
}

TEST_F(BufReaderTest, ReadsBytesInMemoryTheSameWay)
{
    const Bytes bytes { 1, 2, 3, 4, 5 };
    BufReader reader(bytes.data(), static_cast<uint32_t>(bytes.size()));
    ASSERT_TRUE(reader.IsOpen());
    uint8_t pair[2] = {};
    EXPECT_EQ(reader.Read(pair, 2), 2);
    EXPECT_EQ(reader.Seek(-1), 1u);
    uint8_t byte = 0;
    ASSERT_TRUE(reader.ReadByte(byte));
    EXPECT_EQ(byte, 2);
    // The position is 2 here, and the move is cut to the end at 5.
    EXPECT_EQ(reader.Seek(100), 5u);
    EXPECT_FALSE(reader.ReadByte(byte));
    EXPECT_EQ(reader.Remaining(), 0u);
}

} // namespace
