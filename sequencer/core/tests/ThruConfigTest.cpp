/*
 * Builds a thru configuration against a simulated set of MIDI devices and settings, and checks
 * which channel it takes and what is left when its note pool cannot be allocated.
 */
#include "CoreTest.h"

#include "engine/ThruConfig.h"

#include "platform/AllocationFaults.h"
#include "platform/testing/MidiCapture.h"

#include <ostream>

namespace {

using platform::testing::MidiCapture;
using platform::testing::MidiOutDeviceSpec;
using ThruConfigTest = CoreTest;

struct ChannelCase {
    const char* what;
    bool mapper;
    WORD channelMask;
    int8_t channel;
};

void PrintTo(const ChannelCase& c, std::ostream* os)
{
    *os << c.what;
}

class ThruChannelTest : public CoreTest, public ::testing::WithParamInterface<ChannelCase> { };

TEST_P(ThruChannelTest, MapperChannelWinsOverTheSetting)
{
    const ChannelCase& c = GetParam();
    MidiCapture capture;
    MidiOutDeviceSpec mapper = MidiCapture::DefaultMapper();
    mapper.channelMask = c.channelMask;
    capture.SetDevices({ MidiCapture::DefaultOut() }, c.mapper ? std::optional(mapper) : std::nullopt, {});
    // Devices and settings have to stand before the object is made, since its constructor picks
    // the channel.
    WriteKesmoIni(m_desktop, "[Thru]\r\nDefChan=5\r\n");
    ThruConfig* thru = new ThruConfig();
    ASSERT_NE(thru, nullptr);
    EXPECT_EQ(thru->channel, c.channel) << c.what;
    delete thru;
}

// The channel is the lowest bit set in the mapper's mask: 0xFE00 has bits 9 to 15, so 9, which is
// MIDI channel 10. DefChan counts only when there is no mapper, so an empty mask gives -1 and not
// 5.
INSTANTIATE_TEST_SUITE_P(Mappers, ThruChannelTest,
    ::testing::Values(ChannelCase { "every channel", true, 0xFFFF, 0 },
        ChannelCase { "channels 10 to 16", true, 0xFE00, 9 },
        ChannelCase { "no channel: keep the incoming one", true, 0x0000, -1 },
        ChannelCase { "no mapper: the setting", false, 0xFFFF, 5 }));

TEST_F(ThruConfigTest, ThruWithoutItsPoolHoldsNothing)
{
    MidiCapture capture;
    platform::testing::FailAllocationsFrom(2); // the object itself is made, its pool not
    ThruConfig* thru = new ThruConfig();
    platform::testing::ResetAllocationFaults();
    ASSERT_NE(thru, nullptr);
    EXPECT_EQ(thru->poolSize, 0);
    EXPECT_EQ(thru->heldNotes, nullptr);
    ASSERT_EQ(m_desktop.MessageBoxes().size(), 1u);
    EXPECT_EQ(m_desktop.MessageBoxes()[0].style, 0x1010);
    delete thru;
}

} // namespace
