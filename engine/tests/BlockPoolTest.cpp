// The spare-block pool: takes at window time refill first; takes at interrupt time from an empty pool
// give null, overdraw the level and stop the transport; refills climb back to exactly ten blocks.

#include "CommandRecorder.h"
#include "EngineTest.h"

#include "engine/EngineClient.h"
#include "platform/AllocationFaults.h"

#include <optional>
#include <set>

namespace {

class BlockPoolTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        m_window.emplace();
        m_client.emplace();
        m_client->mainWindow = m_window->Handle();
        ASSERT_EQ(EngRegisterClient(&*m_client), 1);
        EmptyPool(); // the song's lists took their blocks through refilling takes
    }

    void TearDown() override
    {
        m_client.reset();
        m_window.reset();
        EngineTest::TearDown();
    }

    uint16_t& Flags() { return m_client->song.transport.flags; }

    // The pool holds exactly `blocks` distinct blocks with their slot arrays, at that level.
    void ExpectPoolOf(uint16_t blocks)
    {
        const EngineShared& shared = EngShared();
        EXPECT_EQ(shared.engPoolLevel, blocks);
        ASSERT_EQ(shared.poolCount, blocks);
        std::set<EventBlock*> distinct;
        for (uint16_t i = 0; i < shared.poolCount; ++i) {
            ASSERT_NE(shared.engBlockPool[i], nullptr);
            EXPECT_EQ(shared.engBlockPool[i]->capacity, kBlockSlots);
            distinct.insert(shared.engBlockPool[i]);
        }
        EXPECT_EQ(distinct.size(), blocks);
    }

    std::optional<CommandRecorder> m_window;
    std::optional<EngineClient> m_client; // made once the engine is loaded
};

// The Stop command's lParams as numbers.
constexpr LPARAM kPoolDry = 0xFFFFFFFF;
constexpr LPARAM kRefillFailed = 0xFFFF0000;

TEST_F(BlockPoolTest, ATakeAtWindowTimeRefillsFirst)
{
    EventBlock* block = EngPoolTake();
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->count, 1);
    EXPECT_EQ(EngShared().engPoolLevel, 9);
    EXPECT_EQ(EngShared().poolCount, 9);
    EngBlockDestroy(block, 1);
    EngPoolRefill();
    ExpectPoolOf(10);
}

TEST_F(BlockPoolTest, TakingFromAnEmptyPoolInAnInterruptCallbackStopsTheTransport)
{
    Flags() = TS_PLAYING | TS_RECORDING | TS_STANDBY | TS_CLOCK_ONLY | TS_FORWARDING;
    RunAtInterruptTime([] {
        EXPECT_EQ(EngPoolTake(), nullptr);
        EXPECT_EQ(EngShared().poolCount, 0) << "no refill at interrupt time";
    });
    EXPECT_EQ(EngShared().engPoolLevel, -1);
    EXPECT_EQ(Flags(), TS_STOPPING | TS_FORWARDING);
    EXPECT_TRUE(m_window->Commands().empty()) << "posted, not sent";
    m_window->DeliverPosted();
    ASSERT_EQ(m_window->Commands().size(), 1u);
    EXPECT_EQ(m_window->Commands()[0].id, 701);
    EXPECT_EQ(m_window->Commands()[0].lParam, kPoolDry);
    EXPECT_FALSE(m_window->Commands()[0].sent);
}

TEST_F(BlockPoolTest, AnEleventhBlockInsideTheHandlersIsNotThere)
{
    EngPoolRefill();
    ExpectPoolOf(10);
    Flags() = TS_PLAYING;
    // Inside the engine's own handlers the in-callback count says it is interrupt time.
    EngShared().engInCallback = 1;
    std::vector<EventBlock*> taken;
    for (int i = 0; i < 10; ++i)
        taken.push_back(EngPoolTake());
    EXPECT_EQ(std::set<EventBlock*>(taken.begin(), taken.end()).size(), 10u);
    EXPECT_EQ(EngPoolTake(), nullptr);
    EXPECT_EQ(EngPoolTake(), nullptr);
    EngShared().engInCallback = 0;
    EXPECT_EQ(EngShared().engPoolLevel, -2);
    m_window->DeliverPosted();
    EXPECT_EQ(m_window->Commands().size(), 2u);
    for (EventBlock* block : taken)
        EngBlockDestroy(block, 1);

    EngPoolRefill();
    ExpectPoolOf(10);
}

TEST_F(BlockPoolTest, ARefillThatFailsWhileOverdrawnAndRecordingTellsTheMainWindowAtOnce)
{
    RunAtInterruptTime([] {
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(EngPoolTake(), nullptr);
    });
    ASSERT_EQ(EngShared().engPoolLevel, -3);
    m_window->DeliverPosted();
    const size_t posted = m_window->Commands().size();

    Flags() = TS_RECORDING;
    platform::testing::FailNthAllocation(5); // two blocks of two allocations each, then none
    EngPoolRefill();
    EXPECT_EQ(EngShared().engPoolLevel, -1);
    EXPECT_EQ(EngShared().poolCount, 2);
    ASSERT_EQ(m_window->Commands().size(), posted + 1);
    EXPECT_EQ(m_window->Commands().back().id, 701);
    EXPECT_EQ(m_window->Commands().back().lParam, kRefillFailed);
    EXPECT_TRUE(m_window->Commands().back().sent);

    // The level climbs back from below 0 without the pool keeping more than ten blocks.
    EngPoolRefill();
    ExpectPoolOf(10);
}

TEST_F(BlockPoolTest, ARefillThatFailsOutsideARecordingSaysNothing)
{
    RunAtInterruptTime([] { EXPECT_EQ(EngPoolTake(), nullptr); });
    m_window->DeliverPosted();
    const size_t posted = m_window->Commands().size();
    Flags() = TS_PLAYING;
    platform::testing::FailAllocationsFrom(1);
    EngPoolRefill();
    platform::testing::ResetAllocationFaults();
    EXPECT_EQ(m_window->Commands().size(), posted);
    EXPECT_EQ(EngShared().engPoolLevel, -1);
}

TEST_F(BlockPoolTest, ARefillInsideACallbackDoesNothing)
{
    RunAtInterruptTime([] { EngPoolRefill(); });
    EXPECT_EQ(EngShared().engPoolLevel, 0);
    EXPECT_EQ(EngShared().poolCount, 0);
}

} // namespace
