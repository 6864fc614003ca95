/*
 * Carries out the segment, selector and page-lock calls and writes each one to a text log that the
 * testing functions can read. Real work is passed to the global heap: page locks, wiring and the
 * handles that stand for segments. Selectors are plain handle values noted in a set while they are
 * in use. The log, the handle maps and the set share one mutex, which is taken in short steps, so
 * a call's work and its log entry are not one atomic unit.
 */
#include "platform/Memory.h"

#include "kernel/HandleValues.h"
#include "kernel/memory/GlobalHeap.h"

#include <cstdint>
#include <initializer_list>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string_view>

using platform::GlobalHeap;

namespace {

struct SegmentCalls {
    std::mutex mutex;
    std::vector<std::string> log;
    std::map<uintptr_t, WORD> codeHandles; // by function address
    std::map<UINT, WORD> dataHandles; // by segment number
    std::set<UINT> selectors; // handed out and not yet freed
};

SegmentCalls& Calls()
{
    // Not destroyed at exit, so late calls still find it.
    static SegmentCalls* calls = new SegmentCalls;
    return *calls;
}

// Appends "Name(a,b)" or, for a call that hands out a value, "Name(a,b)=value".
void Record(
    std::string_view name, std::initializer_list<unsigned> arguments, std::optional<unsigned> result = std::nullopt)
{
    std::string entry(name);
    entry += '(';
    for (unsigned argument : arguments) {
        // No comma right after the bracket, so the first argument stands alone.
        if (entry.back() != '(')
            entry += ',';
        entry += std::to_string(argument);
    }
    entry += ')';
    if (result)
        entry += '=' + std::to_string(*result);
    SegmentCalls& calls = Calls();
    std::lock_guard lock(calls.mutex);
    calls.log.push_back(std::move(entry));
}

// Segments live as long as the program, so the handle standing for one is made on first use and
// kept.
template <class Key> WORD SegmentHandle(std::map<Key, WORD> SegmentCalls::*handles, Key key)
{
    // The member pointer picks the code or the data map. A new key starts at 0, which asks for a
    // segment; if that fails, the 0 stays and the next call tries again. The heap takes its own
    // mutex while this one is held, so the heap must not call back into here.
    SegmentCalls& calls = Calls();
    std::lock_guard lock(calls.mutex);
    WORD& handle = (calls.*handles)[key];
    if (handle == 0)
        handle = GlobalHeap::Instance().AddSegment();
    return handle;
}

UINT NewSelector()
{
    WORD selector = platform::AllocateHandleValue();
    if (selector != 0) {
        SegmentCalls& calls = Calls();
        std::lock_guard lock(calls.mutex);
        calls.selectors.insert(selector);
    }
    return selector;
}

bool ReleaseSelector(UINT selector)
{
    SegmentCalls& calls = Calls();
    std::lock_guard lock(calls.mutex);
    // A selector that was not handed out here, or was already freed, stops at this test, so its
    // handle value is not released twice.
    if (calls.selectors.erase(selector) == 0)
        return false;
    platform::ReleaseHandleValue(selector);
    return true;
}

} // namespace

void GlobalFix(HGLOBAL block)
{
    Record("GlobalFix", { block.value });
}

BOOL GlobalUnfix(HGLOBAL block)
{
    Record("GlobalUnfix", { block.value });
    return FALSE;
}

UINT GlobalPageLock(HGLOBAL block)
{
    Record("GlobalPageLock", { block.value });
    return GlobalHeap::Instance().PageLock(block.value);
}

UINT GlobalPageUnlock(HGLOBAL block)
{
    Record("GlobalPageUnlock", { block.value });
    return GlobalHeap::Instance().PageUnlock(block.value);
}

LPSTR GlobalWire(HGLOBAL block)
{
    Record("GlobalWire", { block.value });
    // Adds to the ordinary lock count, which GlobalUnWire takes down again.
    return static_cast<LPSTR>(GlobalLock(block));
}

BOOL GlobalUnWire(HGLOBAL block)
{
    Record("GlobalUnWire", { block.value });
    // Read before the unlock, which may bring the count to 0. With a count of 1 this returns TRUE,
    // where GlobalUnlock would answer FALSE.
    bool wasLocked = (GlobalFlags(block) & GMEM_LOCKCOUNT) != 0;
    GlobalUnlock(block);
    return wasLocked ? TRUE : FALSE;
}

HGLOBAL LockSegment(UINT segment)
{
    // Done before the logging, because the entry shows the handle. The same segment number gets
    // the same handle again.
    WORD handle = SegmentHandle(&SegmentCalls::dataHandles, segment);
    Record("LockSegment", { segment }, handle);
    return HGLOBAL(handle);
}

void UnlockSegment(UINT segment)
{
    Record("UnlockSegment", { segment });
}

HGLOBAL GetCodeHandle(FARPROC function)
{
    WORD handle = SegmentHandle(&SegmentCalls::codeHandles, reinterpret_cast<uintptr_t>(function));
    // The function's address differs from run to run, so the entry shows only the handle.
    Record("GetCodeHandle", {}, handle);
    return HGLOBAL(handle);
}

UINT AllocSelector(UINT templateSelector)
{
    // The template is just logged; the new selector takes nothing from it.
    UINT selector = NewSelector();
    Record("AllocSelector", { templateSelector }, selector);
    return selector;
}

UINT FreeSelector(UINT selector)
{
    Record("FreeSelector", { selector });
    // 0 means freed; a refused selector comes back as it was.
    return ReleaseSelector(selector) ? 0 : selector;
}

UINT PrestoChangoSelector(UINT source, UINT destination)
{
    Record("PrestoChangoSelector", { source, destination });
    return destination;
}

UINT AllocDSToCSAlias(UINT selector)
{
    // The alias is a selector in its own right and is given back through FreeSelector.
    UINT alias = NewSelector();
    Record("AllocDSToCSAlias", { selector }, alias);
    return alias;
}

namespace platform::testing {

std::vector<std::string> SegmentCallLog()
{
    SegmentCalls& calls = Calls();
    std::lock_guard lock(calls.mutex);
    // The copy is made before the lock is let go, so the caller's list stays as it is while calls
    // go on.
    return calls.log;
}

void ClearSegmentCallLog()
{
    SegmentCalls& calls = Calls();
    std::lock_guard lock(calls.mutex);
    // Segment handles and selectors in use outlast the clearing.
    calls.log.clear();
}

} // namespace platform::testing
