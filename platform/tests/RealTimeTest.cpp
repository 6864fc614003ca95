// Real-time scheduling: asked directly first, then of the broker; a refusal is said once and the
// thread runs on; the baton's holder borrows the interrupt's priority only while the interrupt waits.

#include "kernel/RealTime.h"
#include "kernel/Scheduler.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <string>
#include <thread>
#include <vector>

using platform::CurrentThreadId;
using platform::RealTime;
using platform::RealTimeRole;
using platform::Runner;
using platform::Scheduler;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {

// The system's answers, scripted; every call is noted.
class ScriptedSystem final : public RealTime::System {
public:
    // An errno value such as EPERM, or 0 to grant the request.
    int fifoRefusal = 0;
    // The broker's reason for refusing; left as it is, the broker grants.
    std::string brokerRefusal;
    std::vector<std::string> calls;
    std::promise<void> lent; // set by the second raise: the first is the interrupt's own request

    int SetFifo(pid_t thread, int priority) override
    {
        calls.push_back("fifo " + Who(thread) + " " + std::to_string(priority));
        // Exactly the second raise and no later one, because setting a promise twice throws.
        if (++m_raises == 2)
            lent.set_value();
        return fifoRefusal;
    }
    void SetOrdinary(pid_t thread) override { calls.push_back("ordinary " + Who(thread)); }
    std::string AskBroker(pid_t thread, int priority) override
    {
        calls.push_back("broker " + Who(thread) + " " + std::to_string(priority));
        return brokerRefusal;
    }

    // The thread that creates the object, which here is the test's own; the log calls it "self"
    // and all the rest "other".
    const pid_t self = CurrentThreadId();

private:
    std::string Who(pid_t thread) const { return thread == self ? "self" : "other"; }
    int m_raises = 0;
};

// What was said on the complaints stream.
class Complaints {
public:
    Complaints() : m_file(open_memstream(&m_text, &m_size)) { }
    ~Complaints()
    {
        // Closing comes first, since the stream still uses the buffer and may move it until then.
        // The buffer itself is the caller's to free.
        std::fclose(m_file);
        std::free(m_text);
    }
    // The stream holds the addresses of m_text and m_size, and a copy would also close and free
    // them a second time.
    Complaints(const Complaints&) = delete;
    Complaints& operator=(const Complaints&) = delete;
    std::FILE* File() { return m_file; }
    std::string Text()
    {
        // The text and its size are only up to date after a flush. The result is a copy because
        // later output may move the buffer.
        std::fflush(m_file);
        return std::string(m_text, m_size);
    }

private:
    // Both stay declared before m_file, so that they have their initial values before
    // open_memstream is given their addresses.
    char* m_text = nullptr;
    size_t m_size = 0;
    std::FILE* m_file;
};

TEST(RealTimeTest, TheBrokerIsAskedForTheSamePriorityOnlyWhenTheSystemRefuses)
{
    struct Case {
        int fifoRefusal;
        std::vector<std::string> calls;
    };
    // The interrupt asks for priority 10 and audio for 11. A refusal leads to one question to the
    // broker, for the same thread and number, before the next role's turn.
    const Case cases[] = {
        { 0, { "fifo self 10", "fifo self 11" } },
        { EPERM, { "fifo self 10", "broker self 10", "fifo self 11", "broker self 11" } },
    };
    for (const Case& c : cases) {
        ScriptedSystem system;
        system.fifoRefusal = c.fifoRefusal;
        Complaints complaints;
        RealTime realTime(system, complaints.File());

        EXPECT_TRUE(realTime.Request(RealTimeRole::Interrupt));
        EXPECT_TRUE(realTime.Request(RealTimeRole::Audio));
        EXPECT_EQ(system.calls, c.calls);
        EXPECT_THAT(complaints.Text(), IsEmpty());
    }
}

TEST(RealTimeTest, ARefusalIsSaidOnceWithBothReasonsAndTheThreadRunsOn)
{
    ScriptedSystem system;
    system.fifoRefusal = EPERM;
    system.brokerRefusal = "no system bus: No such file or directory";
    Complaints complaints;
    RealTime realTime(system, complaints.File());

    EXPECT_FALSE(realTime.Request(RealTimeRole::Interrupt));
    EXPECT_FALSE(realTime.Request(RealTimeRole::Audio));
    // A third refusal, from another thread, so that saying it once holds for the whole object and
    // not for each thread.
    std::thread([&] { EXPECT_FALSE(realTime.Request(RealTimeRole::Interrupt)); }).join();

    const std::string said = complaints.Text();
    EXPECT_THAT(said, HasSubstr("real-time scheduling refused (Operation not permitted; no system bus"));
    // The first line end is also the last character, so three refusals left a single line.
    EXPECT_EQ(said.find('\n'), said.size() - 1) << said;
}

TEST(RealTimeTest, OnlyADirectGrantLendsPriority)
{
    ScriptedSystem system;
    system.fifoRefusal = EPERM;
    Complaints complaints;
    RealTime brokered(system, complaints.File());
    ASSERT_TRUE(brokered.Request(RealTimeRole::Interrupt));
    // Drops the calls made by the request, so that the check below sees only what Lend does.
    system.calls.clear();
    // The broker's grant limits real-time CPU time, which a long task would run into.
    EXPECT_FALSE(brokered.Lend(system.self + 1));
    EXPECT_THAT(system.calls, IsEmpty());

    system.fifoRefusal = 0;
    RealTime direct(system, complaints.File());
    ASSERT_TRUE(direct.Request(RealTimeRole::Interrupt));
    system.calls.clear();
    // The id only has to differ from self to be logged as "other"; the scripted system does
    // nothing to a real thread.
    EXPECT_TRUE(direct.Lend(system.self + 1));
    direct.EndLoan(system.self + 1);
    EXPECT_THAT(system.calls, ElementsAre("fifo other 10", "ordinary other"));

    // One thread granted directly, the next only by the broker (a limit between their priorities).
    system.fifoRefusal = EPERM;
    ASSERT_TRUE(direct.Request(RealTimeRole::Audio));
    system.calls.clear();
    // One grant by the broker is enough to stop all lending, even though the interrupt's own was
    // direct.
    EXPECT_FALSE(direct.Lend(system.self + 1));
    EXPECT_THAT(system.calls, IsEmpty());
}

TEST(RealTimeTest, TheBatonsHolderRunsAtTheInterruptsPriorityUntilTheInterruptHasIt)
{
    ScriptedSystem system;
    Complaints complaints;
    RealTime realTime(system, complaints.File());
    Scheduler scheduler;
    Runner task("task");
    Runner interrupt("interrupt");
    ASSERT_TRUE(realTime.Request(RealTimeRole::Interrupt));
    // Gives the scheduler what it needs to lend: whose waiting counts as urgent, and through which
    // object the priority is raised.
    scheduler.SetUrgent(interrupt, &realTime);
    std::future<void> lent = system.lent.get_future();

    std::promise<void> holding;
    std::thread taskThread([&] {
        scheduler.Enter(task);
        holding.set_value();
        // The interrupt now waits for the baton; without a loan the bound only keeps the test from hanging.
        lent.wait_for(std::chrono::seconds(10));
        scheduler.Leave(task);
    });
    // The task must hold the baton before the interrupt asks for it; otherwise the interrupt would
    // get it at once and no loan would be made.
    holding.get_future().wait();
    scheduler.Enter(interrupt, Scheduler::Priority::First);
    // Copied while the interrupt still holds the baton, which shows that the loan was ended by the
    // time Enter returned and not at some later point.
    const std::vector<std::string> calls = system.calls;
    scheduler.Leave(interrupt);
    taskThread.join();

    EXPECT_THAT(calls, ElementsAre("fifo self 10", "fifo other 10", "ordinary other"));
}

TEST(RealTimeTest, AnInterruptPointLetsTheWaitingInterruptRunAndGivesTheBatonStraightBack)
{
    ScriptedSystem system;
    Complaints complaints;
    RealTime realTime(system, complaints.File());
    Scheduler scheduler;
    Runner task("task");
    Runner other("other");
    Runner interrupt("interrupt");
    ASSERT_TRUE(realTime.Request(RealTimeRole::Interrupt));
    scheduler.SetUrgent(interrupt, &realTime);
    std::future<void> waiting = system.lent.get_future();
    std::vector<std::string> order; // appended only by the baton's holder

    scheduler.Enter(task);
    scheduler.LetUrgentIn(task); // nobody waits: goes straight on
    std::thread otherThread([&] {
        scheduler.Enter(other);
        order.push_back("other");
        scheduler.Leave(other);
    });
    // Makes sure that the other runner is already waiting before the interrupt comes, so the
    // interrupt has to overtake it.
    while (!scheduler.AnyoneReady())
        std::this_thread::yield();
    std::thread interruptThread([&] {
        scheduler.Enter(interrupt, Scheduler::Priority::First);
        order.push_back("interrupt");
        scheduler.Leave(interrupt);
    });
    // The loan to the task is the second raise, so this returns once the interrupt is waiting for
    // the baton.
    waiting.wait_for(std::chrono::seconds(10));
    order.push_back("task before");
    // Hands the baton to the interrupt and returns when the task has it again. The other runner
    // has waited longer, but gets its turn only after the task's Leave.
    scheduler.LetUrgentIn(task);
    order.push_back("task after");
    scheduler.Leave(task);
    interruptThread.join();
    otherThread.join();

    EXPECT_THAT(order, ElementsAre("task before", "interrupt", "task after", "other"));
}

} // namespace
