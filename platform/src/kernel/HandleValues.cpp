#include "kernel/HandleValues.h"

#include <bitset>
#include <mutex>

namespace platform {

namespace {

struct HandlePool {
    std::mutex mutex;
    std::bitset<0x10000> used;
    WORD next = 0x20; // low values stay free, so a handle never looks like an error code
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
    for (unsigned tries = 0; tries < 0x10000; ++tries) {
        WORD candidate = pool.next;
        pool.next = static_cast<WORD>(pool.next + 1);
        if (pool.next < 0x20)
            pool.next = 0x20;
        if (candidate >= 0x20 && !pool.used[candidate]) {
            pool.used[candidate] = true;
            return candidate;
        }
    }
    return 0;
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
