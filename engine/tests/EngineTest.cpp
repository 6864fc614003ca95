/*
 * Loads, binds and resets the engine around a test, and gives tests a way to run code at interrupt
 * time by scheduling it 1 ms ahead and advancing the desktop's clock past it.
 */
#include "EngineTest.h"

#include "kernel/Desktop.h"

#include <vector>

void EngineTest::SetUp()
{
    m_engine = LoadLibrary("KESMOENG");
    // LoadLibrary reports failure with values below 32.
    ASSERT_GE(m_engine.value, 32) << "KESMOENG did not load";
    ASSERT_TRUE(BindEngineImports(m_engine));
    auto reset = reinterpret_cast<void (*)()>(GetProcAddress(m_engine, "EngTestReset"));
    ASSERT_NE(reset, nullptr);
    reset();
}

void EngineTest::TearDown()
{
    if (m_engine.value >= 32)
        FreeLibrary(m_engine);
}

void EngineTest::RunAtInterruptTime(std::function<void()> action)
{
    platform::Desktop::Current()->ScheduleInterrupt(m_desktop.ElapsedMs() + 1, std::move(action));
    m_desktop.Advance(1);
}

void EngineTest::EmptyPool()
{
    std::vector<EventBlock*> taken;
    RunAtInterruptTime([&taken] {
        // Stops at level 0; one more take would overdraw the pool.
        while (EngShared().engPoolLevel > 0)
            taken.push_back(EngPoolTake());
    });
    for (EventBlock* block : taken)
        EngBlockDestroy(block, 1);
}
