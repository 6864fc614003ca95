/*
 * Raises threads to SCHED_FIFO, first by a direct system call and, when that is refused, through
 * the broker. Request records the route taken in atomic flags of the process-wide object, and Lend
 * reads them from whatever thread changes the baton's holder.
 */
#include "kernel/RealTime.h"

#include "kernel/RealTimeBroker.h"

#include <cerrno>
#include <cstring>
#include <sched.h>
#include <unistd.h>

namespace platform {

namespace {

    // Threads a real-time thread starts begin with ordinary scheduling; an unprivileged thread may
    // not clear the flag again, so lowering keeps it too.
    constexpr int kResetOnFork = SCHED_RESET_ON_FORK;

    class MachineScheduling final : public RealTime::System {
    public:
        int SetFifo(pid_t thread, int priority) override
        {
            sched_param param {};
            param.sched_priority = priority;
            return sched_setscheduler(thread, SCHED_FIFO | kResetOnFork, &param) == 0 ? 0 : errno;
        }
        void SetOrdinary(pid_t thread) override
        {
            sched_param param {};
            (void)sched_setscheduler(thread, SCHED_OTHER | kResetOnFork, &param);
        }
        std::string AskBroker(pid_t thread, int priority) override { return AskRealTimeBroker(thread, priority); }
    };

} // namespace

pid_t CurrentThreadId()
{
    thread_local const pid_t id = gettid();
    return id;
}

RealTime::RealTime(System& system, std::FILE* complaints)
    : m_system(system)
    , m_complaints(complaints)
{
}

RealTime& RealTime::Process()
{
    // Constructed before the object that keeps a reference to it.
    static MachineScheduling machine;
    static RealTime process(machine, stderr);
    return process;
}

bool RealTime::Request(RealTimeRole role)
{
    const int priority = role == RealTimeRole::Interrupt ? kInterruptPriority : kAudioPriority;
    const pid_t thread = CurrentThreadId();
    // The direct call comes first because asking the broker even once ends lending for good.
    const int refusal = m_system.SetFifo(thread, priority);
    if (refusal == 0) {
        m_direct = true;
        return true;
    }
    // Set before the call, so Lend already refuses while the broker request is under way, and it
    // stays set even if the broker refuses.
    m_brokerAsked = true;
    const std::string brokerRefusal = m_system.AskBroker(thread, priority);
    if (brokerRefusal.empty())
        return true;
    // The exchange lets just one thread print, even when several are refused at once.
    if (!m_refusalSaid.exchange(true))
        std::fprintf(m_complaints,
            "desktop: real-time scheduling refused (%s; %s); timer, MIDI and audio callbacks run at normal "
            "priority and may come late while the machine is busy\n",
            std::strerror(refusal), brokerRefusal.c_str());
    return false;
}

void RealTime::RequestOnceForCallingThread(RealTimeRole role)
{
    thread_local bool asked = false;
    if (!asked) {
        // Marked before asking, so a refused thread does not ask again at each callback.
        asked = true;
        (void)Process().Request(role);
    }
}

bool RealTime::Lend(pid_t thread)
{
    return m_direct && !m_brokerAsked && m_system.SetFifo(thread, kInterruptPriority) == 0;
}

void RealTime::EndLoan(pid_t thread)
{
    // Nothing remembers the earlier policy: the thread ends at SCHED_OTHER whatever it ran at
    // before the loan.
    m_system.SetOrdinary(thread);
}

} // namespace platform
