// The metronome on the PC speaker: its port writes at the click times the meter gives, the
// downbeat's pitch, the click's end, and switching it on and off while playing.

#include "ReferenceClock.h"
#include "TransportTest.h"

#include "sequencer/core/MeterList.h"
#include "sequencer/core/SequencerList.h"
#include "sequencer/core/SongPosition.h"
#include "sequencer/transport/TransportCommands.h"

#include "engine/MetronomeConfig.h"
#include "engine/Song.h"

namespace {

using platform::testing::PortAccess;

constexpr uint64_t kLeadMs = 20;
constexpr uint32_t kQuarter = 192;
// The timer's divisors of 1193180 Hz for 500 and 400 Hz.
constexpr int kDownbeatDivisor = 2386;
constexpr int kBeatDivisor = 2982;

class MetronomeTest : public TransportTest {
protected:
    void SetUp() override
    {
        TransportTest::SetUp();
        TheSong().metronome->enabled = 1;
        m_desktop.Sound().SetPort61(0x30);
    }

    void StartPlaying()
    {
        m_desktop.Sound().ClearPortAccesses();
        m_startMs = m_desktop.ElapsedMs();
        ASSERT_TRUE(Play());
    }

    // When the click of the beat that starts at the clock begins: while the clock before it is played.
    uint64_t ClickMs(uint32_t beatClock)
    {
        return beatClock == 0 ? m_startMs : m_startMs + kLeadMs + m_reference.MsOf(beatClock - 1);
    }

    // The port writes of a click's start: the timer mode, the divisor low and high, the gate on.
    static std::vector<PortAccess> ClickStart(uint64_t ms, int divisor)
    {
        return { { ms, 0x61, 0x30, false }, { ms, 0x43, 0xB6, true }, { ms, 0x42, divisor & 0xFF, true },
            { ms, 0x42, divisor >> 8, true }, { ms, 0x61, 0x33, true } };
    }

    static std::vector<PortAccess> ClickEnd(uint64_t ms)
    {
        return { { ms, 0x61, 0x33, false }, { ms, 0x61, 0x30, true } };
    }

    std::vector<uint64_t> ClickStarts()
    {
        std::vector<uint64_t> starts;
        for (const PortAccess& access : m_desktop.Sound().PortAccesses()) {
            if (access.write && access.port == 0x43)
                starts.push_back(access.ms);
        }
        return starts;
    }

    uint64_t m_startMs = 0;
    ReferenceClock m_reference { kQuarter, { { 0, 500000 } } };
};

TEST_F(MetronomeTest, ClicksWriteTheSpeakerPortsAtTheBeatsAndEndAfterTheirLength)
{
    StartPlaying();
    PlayUntil(ClickMs(2 * kQuarter) + 1);
    std::vector<PortAccess> expected = ClickStart(ClickMs(0), kDownbeatDivisor);
    // The click ends once the clock within the beat reaches its 15 clocks.
    for (const PortAccess& access : ClickEnd(ClickMs(15)))
        expected.push_back(access);
    for (const PortAccess& access : ClickStart(ClickMs(kQuarter), kBeatDivisor))
        expected.push_back(access);
    for (const PortAccess& access : ClickEnd(ClickMs(kQuarter + 15)))
        expected.push_back(access);
    for (const PortAccess& access : ClickStart(ClickMs(2 * kQuarter), kBeatDivisor))
        expected.push_back(access);
    EXPECT_EQ(m_desktop.Sound().PortAccesses(), expected);
}

struct MeterCase {
    uint8_t numerator;
    uint8_t power;
    uint8_t clicks;
    uint32_t clocksPerClick;
};

class MeterClickTest : public MetronomeTest, public testing::WithParamInterface<MeterCase> { };

TEST_P(MeterClickTest, ClicksComeEveryClickLengthOfTheMeter)
{
    const MeterCase meter = GetParam();
    MeterCursor cursor;
    ASSERT_EQ(MeterList::SetMeter(TheSong(), cursor, 0, meter.numerator, meter.power, meter.clicks, false), 0);
    DetachCursor(cursor, 0);
    StartPlaying();
    PlayUntil(ClickMs(8 * meter.clocksPerClick) + 1);
    std::vector<uint64_t> expected;
    for (uint32_t click = 0; click <= 8; ++click)
        expected.push_back(ClickMs(click * meter.clocksPerClick));
    EXPECT_EQ(ClickStarts(), expected);
    // A bar is clicks per bar beats: the ninth click is on the bar after the downbeat's.
    EXPECT_EQ(TheSong().transport.position->beat, 8 % meter.clicks + 1);
}

INSTANTIATE_TEST_SUITE_P(Meters, MeterClickTest,
    testing::Values(
        MeterCase { 4, 2, 4, 192 }, MeterCase { 6, 3, 6, 96 }, MeterCase { 6, 3, 2, 288 }, MeterCase { 3, 4, 3, 48 }),
    [](const testing::TestParamInfo<MeterCase>& info) {
        const MeterCase& meter = info.param;
        return std::to_string(meter.numerator) + "over" + std::to_string(1 << meter.power) + "in"
            + std::to_string(meter.clicks) + "Clicks";
    });

TEST_F(MetronomeTest, SwitchedOnWhilePlayingItClicksFromTheNextBeat)
{
    TheSong().metronome->enabled = 0;
    StartPlaying();
    PlayUntil(ClickMs(100));
    TransportCommand(TC_METRONOME, 1, nullptr);
    PlayUntil(ClickMs(kQuarter) + 1);
    EXPECT_EQ(ClickStarts(), std::vector<uint64_t> { ClickMs(kQuarter) });
}

TEST_F(MetronomeTest, SwitchedOffWhileAClickSoundsItIsSilencedAtOnce)
{
    StartPlaying();
    PlayUntil(ClickMs(5));
    ASSERT_TRUE(m_desktop.Sound().SpeakerOn());
    TransportCommand(TC_METRONOME, 0, nullptr);
    EXPECT_FALSE(m_desktop.Sound().SpeakerOn());
    EXPECT_EQ(TheSong().metronome->enabled, 0);
    PlayUntil(ClickMs(3 * kQuarter) + 1);
    EXPECT_EQ(ClickStarts().size(), 1u);
}

TEST_F(MetronomeTest, BeforeAnyTransportRanTheSwitchChangesNothing)
{
    TransportCommand(TC_METRONOME, 0, nullptr);
    EXPECT_EQ(TheSong().metronome->enabled, 1);
}

TEST_F(MetronomeTest, TheStopSilencesASoundingClick)
{
    StartPlaying();
    PlayUntil(ClickMs(3));
    TransportCommand(TC_STOP, 0, nullptr);
    EXPECT_FALSE(m_desktop.Sound().SpeakerOn());
}

} // namespace
