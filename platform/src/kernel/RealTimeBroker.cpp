/*
 * Obtains real-time priority over D-Bus in a fixed order: connect, read the broker's two limits,
 * cap this process's real-time CPU time, then make the request. Each step that fails ends the
 * attempt with a text for the caller, and an empty string means success.
 */
#include "kernel/RealTimeBroker.h"

#include <systemd/sd-bus.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <sys/resource.h>

namespace platform {

namespace {

    constexpr const char* kService = "org.freedesktop.RealtimeKit1";
    constexpr const char* kObject = "/org/freedesktop/RealtimeKit1";

    struct BusCloser {
        void operator()(sd_bus* bus) const { sd_bus_flush_close_unref(bus); }
    };
    using Bus = std::unique_ptr<sd_bus, BusCloser>;

    struct BusError {
        sd_bus_error error = SD_BUS_ERROR_NULL;
        BusError() = default;
        BusError(const BusError&) = delete;
        BusError& operator=(const BusError&) = delete;
        ~BusError() { sd_bus_error_free(&error); }
        [[nodiscard]] std::string Text(int code) const
        {
            // A failure may leave no message in the error; then the negative errno that sd-bus
            // returned supplies the text.
            return error.message ? error.message : std::strerror(-code);
        }
    };

    // The broker serves only processes whose real-time threads are killed when they run longer
    // than its limit without a pause, so a runaway thread cannot take a core for good.
    bool LimitRealTimeRun(uint64_t limitUs)
    {
        rlimit limit {};
        if (getrlimit(RLIMIT_RTTIME, &limit) != 0)
            return false;
        // A hard limit already at or below the broker's is strict enough and stays. With a broker
        // limit of 200000, a hard limit of 100000 is kept, while one of 500000 is lowered to
        // 200000.
        if (limit.rlim_max != RLIM_INFINITY && limit.rlim_max <= limitUs)
            return true;
        limit.rlim_cur = limitUs;
        // The limit covers the whole process, and an unprivileged process cannot raise a lowered
        // hard limit again.
        limit.rlim_max = limitUs;
        return setrlimit(RLIMIT_RTTIME, &limit) == 0;
    }

    // The broker's setting `name` into `value`: empty, or why not.
    template <class T> std::string ReadSetting(sd_bus* bus, const char* name, char type, T& value)
    {
        BusError error;
        // sd-bus writes through the pointer by the type letter, so T must match it: 'i' with
        // int32_t, 'x' with int64_t.
        const int code = sd_bus_get_property_trivial(bus, kService, kObject, kService, name, &error.error, type, &value);
        return code < 0 ? "no real-time broker: " + error.Text(code) : std::string();
    }

} // namespace

std::string AskRealTimeBroker(pid_t thread, int priority)
{
    sd_bus* opened = nullptr;
    if (int code = sd_bus_open_system(&opened); code < 0)
        return std::string("no system bus: ") + std::strerror(-code);
    // Owns the connection from here on, so the returns below all close it.
    Bus bus(opened);
    int32_t maxPriority = 0;
    int64_t limitUs = 0;
    if (std::string why = ReadSetting(bus.get(), "MaxRealtimePriority", 'i', maxPriority); !why.empty())
        return why;
    if (std::string why = ReadSetting(bus.get(), "RTTimeUSecMax", 'x', limitUs); !why.empty())
        return why;
    // A negative limit must stop here: cast to unsigned, -1 would become a huge value.
    if (maxPriority < 1 || limitUs <= 0)
        return "the real-time broker grants no priority";
    if (!LimitRealTimeRun(static_cast<uint64_t>(limitUs)))
        return "cannot limit real-time CPU time as the broker asks";
    BusError callError;
    // With priority 11 and a broker maximum of 5, the request is for 5.
    const auto granted = static_cast<uint32_t>(std::min(priority, static_cast<int>(maxPriority)));
    // The arguments are variadic and read by the signature: "t" takes 64 bits and "u" takes 32,
    // hence the exact casts.
    if (int code = sd_bus_call_method(bus.get(), kService, kObject, kService, "MakeThreadRealtime", &callError.error,
            nullptr, "tu", static_cast<uint64_t>(thread), granted);
        code < 0)
        return "real-time broker: " + callError.Text(code);
    return {};
}

} // namespace platform
