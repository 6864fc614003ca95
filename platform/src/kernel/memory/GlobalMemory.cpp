/*
 * Passes the Global calls on to the shared heap under the Global kind, so a local or segment
 * handle is refused. What is done here is turning the heap's answers into the API's return values.
 */
#include "platform/Memory.h"

#include "kernel/memory/GlobalHeap.h"

using platform::BlockKind;
using platform::GlobalHeap;

HGLOBAL GlobalAlloc(UINT flags, DWORD bytes)
{
    return HGLOBAL(GlobalHeap::Instance().Allocate(BlockKind::Global, flags, bytes));
}

HGLOBAL GlobalReAlloc(HGLOBAL block, DWORD bytes, UINT flags)
{
    return HGLOBAL(GlobalHeap::Instance().Reallocate(BlockKind::Global, block.value, bytes, flags));
}

void* GlobalLock(HGLOBAL block)
{
    return GlobalHeap::Instance().Lock(BlockKind::Global, block.value);
}

BOOL GlobalUnlock(HGLOBAL block)
{
    // FALSE stands for the last unlock as well as for a bad handle.
    return GlobalHeap::Instance().Unlock(BlockKind::Global, block.value) ? TRUE : FALSE;
}

HGLOBAL GlobalFree(HGLOBAL block)
{
    // A null handle means success; a locked or unknown block comes back unchanged.
    return GlobalHeap::Instance().Free(BlockKind::Global, block.value) ? HGLOBAL() : block;
}

DWORD GlobalSize(HGLOBAL block)
{
    return GlobalHeap::Instance().Size(BlockKind::Global, block.value);
}

UINT GlobalFlags(HGLOBAL block)
{
    return GlobalHeap::Instance().Flags(BlockKind::Global, block.value);
}

HGLOBAL GlobalHandle(const void* address)
{
    return HGLOBAL(GlobalHeap::Instance().GlobalHandleOf(address));
}
