/*
 * Passes the Local calls on to the same heap as the Global ones, under the Local kind, so the two
 * sets of handles cannot be mixed. Flags are translated on the way in.
 */
#include "platform/Memory.h"

#include "kernel/memory/GlobalHeap.h"

using platform::BlockKind;
using platform::GlobalHeap;

namespace {

// The heap speaks GMEM_ flags; the local ones differ only in the discardable bits.
UINT ToGlobalFlags(UINT localFlags)
{
    // The local discardable bits are cleared first, so the heap cannot read them as some other
    // GMEM_ flag.
    UINT flags = localFlags & ~LMEM_DISCARDABLE;
    if (localFlags & LMEM_DISCARDABLE)
        flags |= GMEM_DISCARDABLE;
    return flags;
}

} // namespace

HLOCAL LocalAlloc(UINT flags, UINT bytes)
{
    return HLOCAL(GlobalHeap::Instance().Allocate(BlockKind::Local, ToGlobalFlags(flags), bytes));
}

HLOCAL LocalReAlloc(HLOCAL block, UINT bytes, UINT flags)
{
    return HLOCAL(GlobalHeap::Instance().Reallocate(BlockKind::Local, block.value, bytes, ToGlobalFlags(flags)));
}

void* LocalLock(HLOCAL block)
{
    return GlobalHeap::Instance().Lock(BlockKind::Local, block.value);
}

BOOL LocalUnlock(HLOCAL block)
{
    return GlobalHeap::Instance().Unlock(BlockKind::Local, block.value) ? TRUE : FALSE;
}

HLOCAL LocalFree(HLOCAL block)
{
    return GlobalHeap::Instance().Free(BlockKind::Local, block.value) ? HLOCAL() : block;
}

UINT LocalSize(HLOCAL block)
{
    // Nothing is lost in the cast, since the heap caps local blocks at 0xFFFF bytes.
    return static_cast<UINT>(GlobalHeap::Instance().Size(BlockKind::Local, block.value));
}
