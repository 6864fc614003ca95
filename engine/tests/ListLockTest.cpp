// List locks: counters of shared and exclusive holders that refuse, never wait; cursors take them and
// turn them over through the list's own release.

#include "EngineTest.h"
#include "TestList.h"

#include <optional>

namespace {

// The list is built after the base SetUp and dropped before the base TearDown, because
// constructing and destroying a TestList both call into the engine.
class ListLockTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        m_list.emplace();
    }

    void TearDown() override
    {
        m_list.reset();
        EngineTest::TearDown();
    }

    std::optional<TestList> m_list; // made once the engine is loaded
};

TEST_F(ListLockTest, SharedLocksAddUpAndKeepAnExclusiveOneOut)
{
    TestList& list = *m_list;
    EXPECT_EQ(EngListLock(&list, kLockShared), 0);
    EXPECT_EQ(EngListLock(&list, kLockShared), 0);
    EXPECT_EQ(list.lockCount, 2);
    // A refusal must touch neither count nor mode: two shared holders stay at 2 and kLockShared,
    // so two unlocks are needed before the exclusive request at the end succeeds.
    EXPECT_EQ(EngListLock(&list, kLockExclusive), ENG_LOCKED);
    EXPECT_EQ(list.lockCount, 2);
    EXPECT_EQ(list.lockMode, kLockShared);
    EXPECT_EQ(EngListUnlock(&list), 0);
    EXPECT_EQ(EngListLock(&list, kLockExclusive), ENG_LOCKED) << "one shared lock is still held";
    EXPECT_EQ(EngListUnlock(&list), 0);
    EXPECT_EQ(list.lockMode, kListUnlocked);
    EXPECT_EQ(EngListLock(&list, kLockExclusive), 0);
}

TEST_F(ListLockTest, AnExclusiveLockKeepsEveryOtherOut)
{
    TestList& list = *m_list;
    ASSERT_EQ(EngListLock(&list, kLockExclusive), 0);
    EXPECT_EQ(EngListLock(&list, kLockShared), ENG_LOCKED);
    // The exclusive lock does not nest: a second request is refused although the same test holds
    // the first.
    EXPECT_EQ(EngListLock(&list, kLockExclusive), ENG_LOCKED);
    EXPECT_EQ(list.lockCount, 1);
    EXPECT_EQ(EngListUnlock(&list), 0);
    EXPECT_EQ(EngListUnlock(&list), 0) << "unlocking an unlocked list changes nothing";
    EXPECT_EQ(list.lockCount, 0);
}

TEST_F(ListLockTest, ARefusedAttachLeavesTheCursorAsItWas)
{
    TestList& list = *m_list;
    EventCursor player;
    ASSERT_EQ(EngCursorAttach(&player, &list, kLockShared), 0);
    EXPECT_EQ(player.list, &list);
    EXPECT_EQ(player.current, list.first->events);

    TestList other;
    EventCursor editor;
    ASSERT_EQ(EngCursorAttach(&editor, &other, kLockShared), 0);
    // Snapshot of a cursor attached to another list, so that a refused attach which had already
    // moved the cursor would show.
    const EventCursor before = editor;
    EXPECT_EQ(EngCursorAttach(&editor, &list, kLockExclusive), ENG_LOCKED);
    EXPECT_EQ(editor.list, before.list);
    EXPECT_EQ(editor.current, before.current);
    EXPECT_EQ(EngCursorAttach(&editor, &list, kLockShared), 0) << "a second reader is let in";
}

TEST_F(ListLockTest, ARelockGoesThroughTheListsOwnRelease)
{
    TestList& list = *m_list;
    EventCursor cursor;
    ASSERT_EQ(EngCursorAttach(&cursor, &list, kLockShared), 0);
    // The cursor's own shared lock would keep an exclusive one out, so the relock has to release
    // first. m_releases then proves that both relocks went through TestList::Release with their
    // third argument, 0 and then 1.
    EXPECT_EQ(EngCursorRelock(&cursor, kLockExclusive, 0), 0);
    EXPECT_EQ(list.lockMode, kLockExclusive);
    EXPECT_EQ(list.lockCount, 1);
    EXPECT_EQ(EngCursorRelock(&cursor, kLockShared, 1), 0);
    EXPECT_EQ(list.lockMode, kLockShared);
    EXPECT_EQ(list.m_releases, (std::vector<uint16_t> { 0, 1 }));

    // With m_refusal set, Release answers -7 without unlocking, so the relock has to stop there
    // and leave the shared lock in place.
    list.m_refusal = -7;
    EXPECT_EQ(EngCursorRelock(&cursor, kLockExclusive, 0), -7) << "the release's answer comes back as it is";
    EXPECT_EQ(list.lockMode, kLockShared);

    EventCursor detached;
    EXPECT_EQ(EngCursorRelock(&detached, kLockShared, 0), ENG_LOCKED);
}

} // namespace
