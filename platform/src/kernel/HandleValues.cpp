#include "kernel/HandleValues.h"

#include "kernel/RoundCounter.h"

#include <bitset>
#include <mutex>

namespace platform {

namespace {

// Low values stay free, so a handle never looks like an error code; the top two stay free, so a
// handle never reads as HWND_NOTOPMOST (0xFFFE) or as HWND_BROADCAST and HWND_TOPMOST (0xFFFF).
constexpr WORD kFirstValue = 0x20;
constexpr WORD kLastValue = 0xFFFD;

struct HandlePool {
    std::mutex mutex;
    std::bitset<0x10000> used;
    WORD next = kFirstValue;
};

HandlePool& Pool()
{
    static HandlePool pool;
    return pool;
}

} // namespace

WORD AllocateHandleValue()
{
    HandlePool& pool = Pool();
    std::lock_guard lock(pool.mutex);
    const WORD value = NextFreeValue(
        pool.next, [&](WORD candidate) { return pool.used[candidate]; }, kFirstValue, kLastValue);
    if (value)
        pool.used[value] = true;
    return value;
}

void ReleaseHandleValue(WORD value)
{
    HandlePool& pool = Pool();
    std::lock_guard lock(pool.mutex);
    pool.used[value] = false;
}

size_t HandleValuesInUse()
{
    HandlePool& pool = Pool();
    std::lock_guard lock(pool.mutex);
    return pool.used.count();
}

} // namespace platform
