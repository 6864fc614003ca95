// Figures of the event store (a program, not a test): a million events inserted in time order and at
// random times, walked forward slot by slot as the clock walks them, walked back with EngCursorPrev,
// and sought at random times.

#include "TestList.h"
#include "engine/EngineImports.h"
#include "platform/testing/TestDesktop.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>

namespace {

// Loads the engine module, binds its functions and times a million events being inserted, walked
// and sought. The benchmarks share a list with one exclusively locked cursor, which either starts
// empty and is filled under the clock or is filled beforehand. Results are reported as items per
// second, an item being one event or one seek.
constexpr uint32_t kEvents = 1'000'000;
constexpr uint32_t kSpacing = 3; // clocks between events inserted in order

// The events differ in their time only, so their order is what tells the runs apart.
TimedEvent NoteAt(uint32_t time)
{
    TimedEvent event;
    event.status = 0x90;
    event.data1 = 60;
    event.data2 = 100;
    event.time = time;
    return event;
}

// A list with its write-locked cursor.
struct FilledList {
    // Declared before the cursor, so the list exists when the cursor is attached and outlives it
    // at destruction.
    std::unique_ptr<TestList> list = std::make_unique<TestList>();
    EventCursor cursor;

    FilledList() { EngCursorAttach(&cursor, list.get(), kLockExclusive); }
    void Insert(uint32_t time)
    {
        const TimedEvent event = NoteAt(time);
        // A failed insertion ends the program, as figures for a shorter list would mislead.
        if (EngInsertInOrder(&cursor, &event) != 0)
            std::abort();
    }
};

std::unique_ptr<FilledList> InOrderList()
{
    auto filled = std::make_unique<FilledList>();
    // The times are 0, 3, 6 and so on up to 2,999,997.
    for (uint32_t i = 0; i < kEvents; ++i)
        filled->Insert(i * kSpacing);
    return filled;
}

void InsertInOrder(benchmark::State& state)
{
    for (auto _ : state) {
        auto filled = std::make_unique<FilledList>();
        for (uint32_t i = 0; i < kEvents; ++i)
            filled->Insert(i * kSpacing);
        // Freeing a million events is kept out of the measured time; creating the empty list is
        // not.
        state.PauseTiming();
        filled.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kEvents);
}

void InsertAtRandomTimes(benchmark::State& state)
{
    // A fixed seed gives the same times in each run. They are drawn from 0 to 2,999,999, so some
    // coincide.
    std::mt19937 random(1);
    for (auto _ : state) {
        auto filled = std::make_unique<FilledList>();
        for (uint32_t i = 0; i < kEvents; ++i)
            filled->Insert(static_cast<uint32_t>(random() % (kEvents * kSpacing)));
        state.PauseTiming();
        filled.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kEvents);
}

void WalkForward(benchmark::State& state)
{
    auto filled = InOrderList();
    for (auto _ : state) {
        // The clock's forward step over the raw slots: the next slot, or the next block's first one.
        uint64_t timeSum = 0;
        for (const EventBlock* block = filled->list->first; block; block = block->next) {
            // Stops one short of the count, because a block's last slot is its end marker and not
            // an event.
            for (const Event* slot = block->events; slot < block->events + block->count - 1; ++slot)
                timeSum += block->base + slot->offset;
        }
        // Keeps the compiler from dropping a loop whose sum nobody uses. The sum, about 1.5
        // million million, needs 64 bits.
        benchmark::DoNotOptimize(timeSum);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kEvents);
}

void WalkBackward(benchmark::State& state)
{
    auto filled = InOrderList();
    for (auto _ : state) {
        // 3,000,000 lies past the last event, so the walk back meets every one, which the step
        // count then confirms.
        EngCursorSeek(&filled->cursor, kEvents * kSpacing); // onto the last end marker
        uint32_t steps = 0;
        while (EngCursorPrev(&filled->cursor) == 0)
            ++steps;
        if (steps != kEvents)
            std::abort();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kEvents);
}

void SeekAtRandomTimes(benchmark::State& state)
{
    constexpr int kSeeks = 10'000;
    auto filled = InOrderList();
    std::mt19937 random(2);
    for (auto _ : state) {
        for (int i = 0; i < kSeeks; ++i) {
            // Events stand at multiples of 3, so about two seeks in three fall between events.
            const auto time = static_cast<uint32_t>(random() % (kEvents * kSpacing));
            benchmark::DoNotOptimize(EngCursorSeek(&filled->cursor, time));
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kSeeks);
}

BENCHMARK(InsertInOrder)->Unit(benchmark::kMillisecond);
// Held to one pass, so the generator is always read from its start.
BENCHMARK(InsertAtRandomTimes)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(WalkForward)->Unit(benchmark::kMillisecond);
BENCHMARK(WalkBackward)->Unit(benchmark::kMillisecond);
BENCHMARK(SeekAtRandomTimes)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The desktop comes first, since loading the module needs it, and it goes last, after the
    // module is freed.
    platform::testing::TestDesktop desktop;
    HINSTANCE engine = LoadLibrary("KESMOENG");
    // Values below 32 are LoadLibrary's errors. The engine calls need the binding, so no benchmark
    // may run before it.
    if (engine.value < 32 || !BindEngineImports(engine)) {
        std::fprintf(stderr, "KESMOENG could not be loaded and bound\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    FreeLibrary(engine);
    return 0;
}
