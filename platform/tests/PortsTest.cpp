// Port I/O for the PC speaker: accesses recorded with their times, the tone it would sound.

#include "platform/Ports.h"
#include "kernel/Desktop.h"
#include "platform/testing/TestDesktop.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace platform::testing;
using ::testing::ElementsAre;

namespace {

// How a program sounds a tone: mode for counter 2, the divisor low then high, then the gate on.
void SoundTone(unsigned hz)
{
    unsigned divisor = 1193180 / hz;
    _disable();
    outp(0x43, 0xB6);
    outp(0x42, divisor & 0xFF);
    outp(0x42, divisor >> 8);
    outp(0x61, inp(0x61) | 3);
    _enable();
}

TEST(PortsTest, TheSpeakerProgrammingIsRecordedWithItsTimes)
{
    TestDesktop desktop;
    desktop.Sound().SetPort61(0x30);
    platform::Desktop::Current()->ScheduleInterrupt(8, [] { SoundTone(500); });
    desktop.Advance(10);
    outp(0x61, inp(0x61) & ~3);
    EXPECT_THAT(desktop.Sound().PortAccesses(),
        ElementsAre(PortAccess { 8, 0x43, 0xB6, true }, PortAccess { 8, 0x42, 0x52, true },
            PortAccess { 8, 0x42, 0x09, true }, PortAccess { 8, 0x61, 0x30, false }, PortAccess { 8, 0x61, 0x33, true },
            PortAccess { 10, 0x61, 0x33, false }, PortAccess { 10, 0x61, 0x30, true }));
}

TEST(PortsTest, TheSpeakerSoundsWhileBothGateBitsAreOn)
{
    TestDesktop desktop;
    SoundTone(400);
    EXPECT_TRUE(desktop.Sound().SpeakerOn());
    EXPECT_NEAR(desktop.Sound().SpeakerHz(), 400.0, 0.5);
    outp(0x61, inp(0x61) & ~1);
    EXPECT_FALSE(desktop.Sound().SpeakerOn());
    outp(0x61, 3);
    EXPECT_TRUE(desktop.Sound().SpeakerOn());
    outp(0x61, 2);
    EXPECT_FALSE(desktop.Sound().SpeakerOn());
}

TEST(PortsTest, SingleByteAccessModesSetOneHalfOfTheDivisor)
{
    TestDesktop desktop;
    outp(0x43, 0xB6);
    outp(0x42, 0x00);
    outp(0x42, 0x10); // 0x1000
    outp(0x43, 0x96); // low byte only
    outp(0x42, 0x20);
    outp(0x42, 0x40);
    EXPECT_NEAR(desktop.Sound().SpeakerHz(), 1193182.0 / 0x1040, 0.01);
    outp(0x43, 0x86); // a latch command changes nothing
    outp(0x43, 0xA6); // high byte only
    outp(0x42, 0x02);
    EXPECT_NEAR(desktop.Sound().SpeakerHz(), 1193182.0 / 0x0240, 0.01);
    outp(0x43, 0x76); // counter 1: not the speaker's
    outp(0x42, 0x01);
    EXPECT_NEAR(desktop.Sound().SpeakerHz(), 1193182.0 / 0x0140, 0.01);
}

TEST(PortsTest, OtherPortsReadAsNothingThere)
{
    TestDesktop desktop;
    EXPECT_EQ(inp(0x388), 0xFF);
    EXPECT_EQ(outp(0x388, 0x1234), 0x1234);
    EXPECT_EQ(desktop.Sound().PortAccesses().back(), (PortAccess { 0, 0x388, 0x34, true }));
}

} // namespace
