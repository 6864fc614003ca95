#pragma once
// CPU time the hypervisor took from this machine's virtual CPUs ("steal" in /proc/stat), for the
// timing benchmarks. A virtual CPU the host stops does not run even a real-time thread, so a
// benchmark reports it beside its lateness figures: run on a busy shared host, whole virtual CPUs
// stand still for up to the host's scheduling period (100 ms), and no priority inside can help.

#include <cstdint>
#include <fstream>
#include <istream>
#include <optional>
#include <sstream>
#include <string>
#include <unistd.h>

namespace platform::testing {

// The steal ticks, summed over every CPU, from the text of /proc/stat; nothing when the text has
// no "cpu" line that counts them.
inline std::optional<uint64_t> StealTicksFromStat(std::istream& stat)
{
    std::string line;
    while (std::getline(stat, line)) {
        std::istringstream fields(line);
        std::string name;
        fields >> name;
        if (name != "cpu")
            continue;
        // user nice system idle iowait irq softirq steal
        uint64_t value = 0;
        for (int field = 0; field < 8; ++field)
            if (!(fields >> value))
                return std::nullopt;
        return value;
    }
    return std::nullopt;
}

// The milliseconds of CPU time stolen from this machine since it started; nothing off Linux or
// on a kernel that does not count it.
inline std::optional<uint64_t> HostStealMs()
{
    std::ifstream stat("/proc/stat");
    const auto ticks = StealTicksFromStat(stat);
    const long ticksPerSecond = sysconf(_SC_CLK_TCK);
    if (!ticks || ticksPerSecond <= 0)
        return std::nullopt;
    return *ticks * 1000 / static_cast<uint64_t>(ticksPerSecond);
}

// The time stolen since it was made.
class HostStealMeter {
public:
    std::optional<uint64_t> StolenMs() const
    {
        const auto now = HostStealMs();
        if (!m_startMs || !now)
            return std::nullopt;
        return *now - *m_startMs;
    }

private:
    std::optional<uint64_t> m_startMs = HostStealMs();
};

} // namespace platform::testing
