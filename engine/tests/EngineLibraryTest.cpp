// The library as a module: its exports by ordinal, the shared block's initial values, the client
// registration, the engine lock and the engine heap.

#include "CommandRecorder.h"
#include "EngineTest.h"

#include "engine/EngineClient.h"
#include "platform/AllocationFaults.h"

#include <cstring>
#include <set>

namespace {

using EngineLibraryTest = EngineTest;

// Passes the ordinal in the place of a name, as GetProcAddress allows, and returns a plain
// address, so that functions and data items can be compared alike.
const void* Export(HINSTANCE engine, WORD ordinal)
{
    return reinterpret_cast<const void*>(GetProcAddress(engine, MAKEINTRESOURCE(ordinal)));
}

TEST_F(EngineLibraryTest, EveryFunctionIsExportedByItsOrdinalAndBound)
{
    std::set<const void*> functions;
// Expanded for the function entries of the export list, while ENGINE_EXPORT_SKIP stands in for the
// data entries. The address found by ordinal must equal the bound import.
#define CHECK_FUNCTION(ordinal, name, result, parameters, arguments)                                                   \
    EXPECT_EQ(Export(m_engine, ordinal), reinterpret_cast<const void*>(g_engineImports.name)) << #name;                \
    EXPECT_NE(g_engineImports.name, nullptr) << #name;                                                                 \
    functions.insert(reinterpret_cast<const void*>(g_engineImports.name));
    ENGINE_EXPORTS(CHECK_FUNCTION, ENGINE_EXPORT_SKIP)
#undef CHECK_FUNCTION
    const void* wep = Export(m_engine, 3);
    ASSERT_NE(wep, nullptr);
    // The exit procedure is looked up by its ordinal, 3, apart from the list. With it the set must
    // reach 40; two exports sharing an address would leave it smaller.
    functions.insert(wep);
    EXPECT_EQ(functions.size(), 40u) << "every function has its own address";
}

TEST_F(EngineLibraryTest, EveryDataItemIsItsFieldOfTheSharedBlock)
{
    std::set<WORD> ordinals;
#define CHECK_DATA(ordinal, field)                                                                                     \
    EXPECT_EQ(Export(m_engine, ordinal), static_cast<const void*>(&EngShared().field)) << #field;                      \
    ordinals.insert(ordinal);
    ENGINE_EXPORTS(ENGINE_EXPORT_SKIP, CHECK_DATA)
#undef CHECK_DATA
    EXPECT_EQ(ordinals.size(), 35u);
    // 41 to 75 spans 35 numbers, so 35 distinct ordinals between these ends leave no gap.
    EXPECT_EQ(*ordinals.begin(), 41);
    EXPECT_EQ(*ordinals.rbegin(), 75);
}

TEST_F(EngineLibraryTest, OnlyTheExitProcedureIsExportedByName)
{
    EXPECT_EQ(reinterpret_cast<const void*>(GetProcAddress(m_engine, "WEP")), Export(m_engine, 3));
    for (const char* name : { "EngAlloc", "EngInsertInOrder", "EngPoolTake", "engSong", "EngTimerCallback" })
        EXPECT_EQ(GetProcAddress(m_engine, name), nullptr) << name;
    // 76 is the first ordinal after the data items.
    EXPECT_EQ(Export(m_engine, 76), nullptr);
}

TEST_F(EngineLibraryTest, TheSharedBlockStartsWithItsInitialValues)
{
    const EngineShared& shared = EngShared();
    EXPECT_EQ(shared.engBlockBytes, 512);
    EXPECT_EQ(shared.engBlockGrowth, 20);
    EXPECT_EQ(shared.engMaxBlockSpan, 0x0000FFFFu);
    EXPECT_NE(shared.engBlockPool, nullptr);
    EXPECT_EQ(shared.poolCapacity, 10);
    EXPECT_EQ(shared.poolCount, 0);
    EXPECT_EQ(shared.engPoolLevel, 0);
    EXPECT_EQ(shared.engRecordTrack, -1);
    EXPECT_EQ(shared.engPoolSize, 10);
    EXPECT_EQ(shared.engSong, nullptr);
    EXPECT_EQ(shared.engInCallback, 0);
    EXPECT_EQ(shared.engLockCount, 0);
    EXPECT_EQ(shared.engDeviceFlags, 0);
    EXPECT_EQ(static_cast<int>(shared.engClock.ppq), 0); // a packed field, read by value
    EXPECT_EQ(shared.engMetronome.config, nullptr);
}

// Loading alone must restore the state: EngTestReset is not called again here. The imports are
// bound anew because the old addresses belong to the freed library, and the new handle goes into
// m_engine so that TearDown frees it.
TEST_F(EngineLibraryTest, ALoadAfterUseStartsFromTheInitialValuesAgain)
{
    EngShared().engRecordTrack = 3;
    EngPoolRefill();
    FreeLibrary(m_engine);
    m_engine = LoadLibrary("KESMOENG");
    ASSERT_GE(m_engine.value, 32);
    ASSERT_TRUE(BindEngineImports(m_engine));
    EXPECT_EQ(EngShared().engRecordTrack, -1);
    EXPECT_EQ(EngShared().engPoolLevel, 0);
    EXPECT_EQ(EngShared().poolCount, 0);
}

TEST_F(EngineLibraryTest, TheFirstRegisteredClientKeepsReceivingTheMessages)
{
    CommandRecorder firstWindow;
    CommandRecorder secondWindow;
    EngineClient first;
    first.mainWindow = firstWindow.Handle();
    EngineClient second;
    second.mainWindow = secondWindow.Handle();
    EXPECT_EQ(EngRegisterClient(&first), 1);
    EXPECT_EQ(EngRegisterClient(&second), 0);
    // Registration is refused once a client holds the place, even to that same client.
    EXPECT_EQ(EngRegisterClient(&first), 0);

    // With the pool empty, the take inside the callback overdraws it and posts the Stop command.
    EmptyPool();
    RunAtInterruptTime([] { EXPECT_EQ(EngPoolTake(), nullptr); });
    // Delivery pumps the messages of any window of the task, so a command posted to the second
    // window would be recorded too.
    firstWindow.DeliverPosted();
    EXPECT_EQ(firstWindow.Commands().size(), 1u);
    EXPECT_TRUE(secondWindow.Commands().empty());
    EXPECT_TRUE(second.song.transport.flags & TS_STOPPED);
    EXPECT_TRUE(first.song.transport.flags & TS_STOPPING);
}

TEST_F(EngineLibraryTest, ANullClientIsNotRegistered)
{
    // The refused null must leave the place free, or the client after it would get 0 as well.
    EXPECT_EQ(EngRegisterClient(nullptr), 0);
    EngineClient client;
    EXPECT_EQ(EngRegisterClient(&client), 1);
}

TEST_F(EngineLibraryTest, TheEngineLockCountsRaisesAndLowers)
{
    EngLock(1);
    // 7 raises the count by one just as 1 does: the argument picks the direction and is no amount.
    EngLock(7);
    EXPECT_EQ(EngShared().engLockCount, 2);
    EngLock(0);
    EngLock(0);
    EXPECT_EQ(EngShared().engLockCount, 0);
    EngLock(0);
    EXPECT_EQ(EngShared().engLockCount, 0) << "an unmatched lower leaves the lock down";
}

TEST_F(EngineLibraryTest, TheHeapServesShortAndLongSizesAndGivesNullOnFailure)
{
    auto* small = static_cast<uint8_t*>(EngAlloc(0xFFFF));
    auto* large = static_cast<uint8_t*>(EngAllocLong(300000));
    ASSERT_NE(small, nullptr);
    ASSERT_NE(large, nullptr);
    // Writing the last byte shows that the whole size can be used; 300000 is more than 16 bits can
    // count.
    small[0xFFFE] = 1;
    large[299999] = 2;
    EngFree(small);
    EngFree(large);
    EngFree(nullptr);

    // Attempts are counted from this call, so the next EngAlloc is the one to fail.
    platform::testing::FailNthAllocation(1);
    EXPECT_EQ(EngAlloc(16), nullptr);
    EXPECT_NE(EngAlloc(16), nullptr) << "only the chosen attempt fails";
    platform::testing::FailNthAllocation(1);
    EXPECT_EQ(EngAllocLong(100000), nullptr);
}

// Without a song the tick counts no time and without output ports the input echoes nothing; the
// input's message is still stamped, at a time that is not 0.
TEST_F(EngineLibraryTest, WithoutASongOrPortsTheCallbackEntriesOnlyStampTheInput)
{
    m_desktop.Advance(250);
    // The clock is set behind the advanced desktop time, so a tick that counted time would change
    // the state compared below.
    EngShared().engClock.lastTimeMs = 100;
    EngShared().engClock.usPerClock = 2604;
    const ClockState before = EngShared().engClock;
    EngTimerCallback(1, 0, 0, 0, 0);
    // A note-on packed from the low byte up: status 0x90, note 0x3C, velocity 0x40.
    EngMidiInCallback(HDRVR(1), 0x3C3, 0, 0x00403C90, 0);
    EXPECT_EQ(std::memcmp(&EngShared().engClock, &before, sizeof before), 0) << "no time counted";
    EXPECT_EQ(EngShared().engInCallback, 0);
    EXPECT_EQ(EngShared().engLastInTime, GetTickCount());
    EXPECT_NE(EngShared().engLastInTime, 0u);
    EXPECT_EQ(EngShared().engLastOutTime, 0u) << "nothing echoed";
}

TEST_F(EngineLibraryTest, AnInputHandleIsFoundByItsPosition)
{
    HMIDIIN handles[] = { HMIDIIN(11), HMIDIIN(12) };
    EngShared().engInHandles = handles;
    EngShared().engInCount = 2;
    EXPECT_EQ(EngMidiInIndex(HMIDIIN(12)), 1);
    EXPECT_EQ(EngMidiInIndex(HMIDIIN(11)), 0);
    // An unknown handle gives 0, which is also the first handle's position, so the result cannot
    // tell the two apart.
    EXPECT_EQ(EngMidiInIndex(HMIDIIN(99)), 0);
    // The array is local to this test. The count stays 2, so the null pointer alone must stop the
    // search.
    EngShared().engInHandles = nullptr;
    EXPECT_EQ(EngMidiInIndex(HMIDIIN(11)), 0);
}

} // namespace
