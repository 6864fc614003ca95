// Short messages as the output calls carry them, running status included.

#include "mm/MidiBytes.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

// Each case sends its messages, in order, to one fresh decoder and compares only what the last of
// them decodes to, so the earlier messages serve to set up or end running status.
struct DecodeCase {
    const char* name;
    std::vector<DWORD> messages; // sent in order to one decoder
    std::vector<uint8_t> lastBytes; // what the last one decodes to
};

void PrintTo(const DecodeCase& c, std::ostream* out)
{
    *out << c.name;
}

class MidiBytesTest : public ::testing::TestWithParam<DecodeCase> { };

TEST_P(MidiBytesTest, DecodesWithRunningStatus)
{
    platform::mm::ShortMessageDecoder decoder;
    std::span<const uint8_t> bytes;
    for (DWORD message : GetParam().messages)
        bytes = decoder.Decode(message);
    // The span is copied into a vector because spans have no equality operator.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.end()), GetParam().lastBytes);
}

// The status sits in the lowest byte: 0x7F3C90 gives 90 3C 7F. In 0x0040 the low byte is below
// 0x80, so it is data and borrows the earlier 0x90, giving 90 40 00.
INSTANTIATE_TEST_SUITE_P(Messages, MidiBytesTest,
    ::testing::Values(DecodeCase { "NoteOn", { 0x7F3C90 }, { 0x90, 0x3C, 0x7F } },
        DecodeCase { "ProgramChangeIgnoresTheRest", { 0x12345C1 }, { 0xC1, 0x45 } },
        DecodeCase { "RunningStatus", { 0x7F3C90, 0x0040 }, { 0x90, 0x40, 0x00 } },
        DecodeCase { "NoStatusToRunOn", { 0x0040 }, {} },
        DecodeCase { "SystemCommonEndsRunningStatus", { 0x7F3C90, 0x01F3, 0x0040 }, {} },
        DecodeCase { "RealTimeKeepsRunningStatus", { 0x7F3C90, 0xF8, 0x0040 }, { 0x90, 0x40, 0x00 } },
        DecodeCase { "PitchBend", { 0x402000E0 }, { 0xE0, 0x00, 0x20 } },
        DecodeCase { "SystemReset", { 0xFF }, { 0xFF } }),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
