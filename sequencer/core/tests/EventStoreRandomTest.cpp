// The event store against a plain reference, a multimap of time to event: thousands of inserts in and
// out of order and deletions, then seeks and backward steps at random places.

#include "CoreTest.h"
#include "ListProbe.h"

#include "sequencer/core/SequencerList.h"
#include "sequencer/core/TrackEdits.h"
#include "sequencer/core/WorkList.h"

#include <iterator>
#include <map>
#include <random>

namespace {

using Reference = std::multimap<uint32_t, uint32_t>; // equal times keep their order of insertion

class EventStoreRandomTest : public CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        m_list = SequencerList::Create<WorkList>();
        ASSERT_NE(m_list, nullptr);
        ASSERT_EQ(EngCursorAttach(&m_cursor, m_list, kLockExclusive), 0);
    }

    void TearDown() override
    {
        delete m_list;
        CoreTest::TearDown();
    }

    void Insert(uint32_t time)
    {
        const TimedEvent event = NumberedEvent(m_nextId, time);
        ASSERT_EQ(EngInsertInOrder(&m_cursor, &event), 0);
        m_reference.emplace(time, m_nextId++);
    }

    void DeleteAt(size_t index)
    {
        PlaceOnEvent(m_cursor, index);
        auto it = std::next(m_reference.begin(), static_cast<std::ptrdiff_t>(index));
        ASSERT_EQ(IdOf(*m_cursor.current), it->second);
        DeleteEventAt(m_cursor);
        m_reference.erase(it);
    }

    void ExpectListMatchesReference()
    {
        ASSERT_TRUE(ListIsSound(*m_list));
        const std::vector<ProbedEvent> stored = ReadList(*m_list);
        ASSERT_EQ(stored.size(), m_reference.size());
        size_t index = 0;
        for (const auto& [time, id] : m_reference) {
            ASSERT_EQ(stored[index].time, time) << "event " << index;
            ASSERT_EQ(stored[index].id, id) << "event " << index;
            ++index;
        }
    }

    uint32_t RandomTime(std::mt19937& random)
    {
        switch (random() % 5) {
        case 0: // appended in order, now and then after a gap wider than a block's span
            m_lastAppend += (random() % 10 == 0) ? 70000 + random() % 100000 : random() % 200;
            return m_lastAppend;
        case 1: // the time of an event that is there already
            return m_reference.empty() ? 0 : std::next(m_reference.begin(), random() % m_reference.size())->first;
        case 2: // anywhere up to the end
            return static_cast<uint32_t>(random() % (m_lastAppend + 1));
        case 3: // near the start
            return random() % 300;
        default: // beyond everything, far out
            return m_lastAppend + static_cast<uint32_t>(random() % 500000);
        }
    }

    WorkList* m_list = nullptr; // made once the engine is loaded
    EventCursor m_cursor;
    Reference m_reference;
    uint32_t m_nextId = 1;
    uint32_t m_lastAppend = 0;
};

TEST_F(EventStoreRandomTest, InsertsAndDeletionsMatchAMultimap)
{
    std::mt19937 random(20240517);
    for (int step = 0; step < 6000; ++step) {
        if (!m_reference.empty() && random() % 10 < 3)
            DeleteAt(random() % m_reference.size());
        else
            Insert(RandomTime(random));
        if (HasFatalFailure())
            return;
        if (step % 250 == 0)
            ExpectListMatchesReference();
    }
    ExpectListMatchesReference();
    EXPECT_GT(BlockCount(*m_list), 40u) << "the run exercised many blocks";
}

TEST_F(EventStoreRandomTest, SeeksFindTheFirstEventAtOrAfterTheTime)
{
    std::mt19937 random(7);
    for (int i = 0; i < 3000; ++i)
        Insert(RandomTime(random));
    ExpectListMatchesReference();
    const std::vector<ProbedEvent> stored = ReadList(*m_list);
    for (int probe = 0; probe < 3000; ++probe) {
        // Start from anywhere in the list, then seek a time that is there, between events or past all.
        PlaceOnEvent(m_cursor, random() % stored.size());
        const uint32_t time = random() % 2 ? stored[random() % stored.size()].time : RandomTime(random) + 1;
        const int16_t result = EngCursorSeek(&m_cursor, time);
        auto expected = m_reference.lower_bound(time);
        if (expected == m_reference.end()) {
            EXPECT_EQ(result, ENG_NO_EVENT) << time;
            EXPECT_TRUE(OnEndMarker(m_cursor) && !m_cursor.block->next) << time;
            continue;
        }
        ASSERT_EQ(result, 0) << time;
        SkipEndMarkers(m_cursor);
        ASSERT_EQ(IdOf(*m_cursor.current), expected->second) << "seeking " << time;
    }
}

TEST_F(EventStoreRandomTest, StepsBackFindThePreviousEventAcrossBlocks)
{
    std::mt19937 random(99);
    for (int i = 0; i < 2000; ++i)
        Insert(RandomTime(random));
    const std::vector<ProbedEvent> stored = ReadList(*m_list);
    size_t blockStarts = 0;
    for (size_t index = 0; index < stored.size(); ++index) {
        PlaceOnEvent(m_cursor, index);
        blockStarts += m_cursor.current == m_cursor.block->events;
        const int16_t result = EngCursorPrev(&m_cursor);
        if (index == 0) {
            EXPECT_EQ(result, ENG_NO_EVENT);
            EXPECT_EQ(m_cursor.current, m_list->first->events);
            continue;
        }
        ASSERT_EQ(result, 0) << index;
        ASSERT_FALSE(OnEndMarker(m_cursor));
        ASSERT_EQ(IdOf(*m_cursor.current), stored[index - 1].id) << index;
    }
    EXPECT_GT(blockStarts, 20u) << "many steps crossed a block boundary";
}

} // namespace
