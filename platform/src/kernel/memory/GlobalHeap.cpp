/*
 * Keeps the blocks behind the Global, Local and segment calls in one table from 16-bit handle to
 * block, with a second map from storage address back to handle. Public methods take the mutex and
 * look the handle up by kind; the private helpers expect it to be held already. Storage changes on
 * existing blocks go through SetStorage, which keeps the two maps in step. A handle stays the same
 * while its block is resized, moved or discarded, but an address from Lock may not survive those.
 */
#include "kernel/memory/GlobalHeap.h"

#include "kernel/Desktop.h"
#include "kernel/HandleValues.h"
#include "platform/AllocationFaults.h"
#include "platform/Memory.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <new>
#include <utility>

namespace platform {

namespace {

    // Seen in bytes handed out without GMEM_ZEROINIT, in new blocks and in the part a resize adds.
    constexpr uint8_t kUninitializedFill = 0xCC;
    constexpr DWORD kMaxLocalBlockBytes = 0xFFFF; // a local block lies in one 64 KB data segment
    constexpr uint8_t kMaxLockCount = 0xFF; // as much as GlobalFlags' low byte can show

    // Returns null rather than throwing when memory runs out. The bytes are not set, so
    // FillNewPart has to follow.
    std::unique_ptr<uint8_t[]> NewStorage(DWORD bytes)
    {
        return std::unique_ptr<uint8_t[]>(new (std::nothrow) uint8_t[bytes]);
    }

    void FillNewPart(uint8_t* from, DWORD count, UINT flags)
    {
        std::memset(from, (flags & GMEM_ZEROINIT) ? 0 : kUninitializedFill, count);
    }

    DWORD MaxBytes(BlockKind kind)
    {
        return kind == BlockKind::Local ? kMaxLocalBlockBytes : kMaxGlobalBlockBytes;
    }

    // An owner of 0 keeps a block out of FreeOwnedBy's reach. Local blocks, shared ones and those
    // made in an interrupt or outside a task get it.
    uint64_t OwnerOfNewBlock(BlockKind kind, UINT flags)
    {
        if (kind != BlockKind::Global || (flags & GMEM_SHARE) || InInterrupt())
            return 0;
        const Task* task = CurrentTask();
        return task ? task->Serial() : 0;
    }

} // namespace

GlobalHeap& GlobalHeap::Instance()
{
    // Never destroyed, so blocks freed by other objects' destructors at exit still find it.
    static GlobalHeap* heap = new GlobalHeap;
    return *heap;
}

WORD GlobalHeap::Allocate(BlockKind kind, UINT flags, DWORD bytes)
{
    // The fault check stands first, so a request that is too large still counts as an attempt.
    if (ShouldFailAllocation() || bytes > MaxBytes(kind))
        return 0;
    Block block;
    block.kind = kind;
    block.moveable = (flags & GMEM_MOVEABLE) != 0;
    block.discardable = block.moveable && (flags & GMEM_DISCARDABLE) != 0;
    block.owner = OwnerOfNewBlock(kind, flags);
    if (bytes == 0) {
        if (!block.moveable)
            return 0;
        // A moveable block of no bytes is a handle without storage, as if discarded: Lock gives
        // null until Reallocate gives it a size. A fixed block of no bytes is refused above.
        block.discarded = true;
    } else {
        block.data = NewStorage(bytes);
        if (!block.data)
            return 0;
        FillNewPart(block.data.get(), bytes, flags);
        block.size = bytes;
        block.capacity = bytes;
    }
    std::lock_guard lock(m_mutex);
    return Insert(std::move(block));
}

WORD GlobalHeap::Reallocate(BlockKind kind, WORD handle, DWORD bytes, UINT flags)
{
    std::lock_guard lock(m_mutex);
    Block* block = Find(kind, handle);
    if (!block)
        return 0;
    // With GMEM_MODIFY the size is ignored and just the attributes change.
    if (flags & GMEM_MODIFY) {
        Modify(*block, flags);
        return handle;
    }
    // A size of 0 drops the contents but keeps the handle, so a later Reallocate can fill it
    // again.
    if (bytes == 0)
        return Discard(handle, *block) ? handle : 0;
    return Resize(handle, *block, bytes, flags) ? handle : 0;
}

WORD GlobalHeap::AddSegment()
{
    Block block;
    block.kind = BlockKind::Segment;
    std::lock_guard lock(m_mutex);
    return Insert(std::move(block));
}

void* GlobalHeap::Lock(BlockKind kind, WORD handle)
{
    std::lock_guard lock(m_mutex);
    Block* block = Find(kind, handle);
    if (!block || block->discarded)
        return nullptr;
    // Fixed blocks are not counted. At 255 the count stays put, yet the lock still succeeds.
    if (block->moveable && block->lockCount < kMaxLockCount)
        ++block->lockCount;
    return block->data.get();
}

bool GlobalHeap::Unlock(BlockKind kind, WORD handle)
{
    std::lock_guard lock(m_mutex);
    Block* block = Find(kind, handle);
    if (!block || block->lockCount == 0)
        return false;
    // False means that this was the last lock, and also, from the test above, that there was none
    // to undo.
    return --block->lockCount != 0;
}

bool GlobalHeap::Free(BlockKind kind, WORD handle)
{
    std::lock_guard lock(m_mutex);
    Block* block = Find(kind, handle);
    if (!block || block->lockCount != 0)
        return false;
    // The address entry must go before the block does; GlobalHandleOf would otherwise find a
    // handle that is no longer in m_blocks.
    SetStorage(handle, *block, nullptr, 0);
    m_blocks.erase(handle);
    ReleaseHandleValue(handle);
    return true;
}

void GlobalHeap::FreeOwnedBy(uint64_t taskSerial)
{
    // Serial 0 marks blocks without an owner, and going on would free them all.
    if (taskSerial == 0)
        return;
    std::lock_guard lock(m_mutex);
    for (auto it = m_blocks.begin(); it != m_blocks.end();) {
        if (it->second.owner != taskSerial) {
            ++it;
            continue;
        }
        SetStorage(it->first, it->second, nullptr, 0);
        ReleaseHandleValue(it->first);
        it = m_blocks.erase(it);
    }
}

DWORD GlobalHeap::Size(BlockKind kind, WORD handle) const
{
    std::lock_guard lock(m_mutex);
    const Block* block = Find(kind, handle);
    return block ? block->size : 0;
}

UINT GlobalHeap::Flags(BlockKind kind, WORD handle) const
{
    std::lock_guard lock(m_mutex);
    const Block* block = Find(kind, handle);
    if (!block)
        return 0;
    return static_cast<UINT>(
        block->lockCount | (block->discardable ? GMEM_DISCARDABLE : 0) | (block->discarded ? GMEM_DISCARDED : 0));
}

WORD GlobalHeap::GlobalHandleOf(const void* address) const
{
    std::lock_guard lock(m_mutex);
    auto* byte = static_cast<const uint8_t*>(address);
    auto above = m_byAddress.upper_bound(byte);
    if (above == m_byAddress.begin())
        return 0;
    // The block with the greatest start at or below the address. If it starts at 0x1000 with size
    // 0x10, then 0x1008 is inside at offset 8, while 0x1010 gives offset 0x10 and is refused.
    auto [start, handle] = *std::prev(above);
    const Block& block = m_blocks.find(handle)->second;
    uintptr_t offset = reinterpret_cast<uintptr_t>(byte) - reinterpret_cast<uintptr_t>(start);
    if (block.kind != BlockKind::Global || offset >= block.size)
        return 0;
    return handle;
}

UINT GlobalHeap::PageLock(WORD handle)
{
    std::lock_guard lock(m_mutex);
    Block* block = FindPageLockable(handle);
    if (!block)
        return 0;
    // A separate count from lockCount: it does not stop the block from being moved, discarded or
    // freed.
    if (block->pageLockCount < 0xFFFF)
        ++block->pageLockCount;
    return block->pageLockCount;
}

UINT GlobalHeap::PageUnlock(WORD handle)
{
    std::lock_guard lock(m_mutex);
    Block* block = FindPageLockable(handle);
    if (!block)
        return 0;
    if (block->pageLockCount > 0)
        --block->pageLockCount;
    return block->pageLockCount;
}

const GlobalHeap::Block* GlobalHeap::Find(BlockKind kind, WORD handle) const
{
    auto found = m_blocks.find(handle);
    if (found == m_blocks.end() || found->second.kind != kind)
        return nullptr;
    return &found->second;
}

GlobalHeap::Block* GlobalHeap::Find(BlockKind kind, WORD handle)
{
    // Casting const away is sound here because this overload runs on a heap that is not const.
    return const_cast<Block*>(std::as_const(*this).Find(kind, handle));
}

GlobalHeap::Block* GlobalHeap::FindPageLockable(WORD handle)
{
    if (Block* block = Find(BlockKind::Global, handle))
        return block;
    return Find(BlockKind::Segment, handle);
}

WORD GlobalHeap::Insert(Block block)
{
    WORD handle = AllocateHandleValue();
    // With no handle value left, the block and its storage are released along with the parameter.
    if (handle == 0)
        return 0;
    // Must come before the move below, which empties block.data.
    if (block.data)
        m_byAddress[block.data.get()] = handle;
    m_blocks.emplace(handle, std::move(block));
    return handle;
}

bool GlobalHeap::Resize(WORD handle, Block& block, DWORD bytes, UINT flags)
{
    if (ShouldFailAllocation() || bytes > MaxBytes(block.kind))
        return false;
    // Shrinking from 100 to 60 bytes keeps the storage and its capacity of 100. Growing again to
    // 90 then fits in place: 60 bytes are kept and the next 30 are filled afresh, so the old
    // contents there do not return.
    DWORD kept = std::min(block.size, bytes);
    if (bytes > block.capacity) {
        // A locked block's address is in use: it moves only when the caller allows it.
        bool mayMove = (block.moveable && block.lockCount == 0) || (flags & GMEM_MOVEABLE) != 0;
        if (!mayMove)
            return false;
        std::unique_ptr<uint8_t[]> data = NewStorage(bytes);
        if (!data)
            return false;
        // A discarded block has no storage to copy from, and its size of 0 makes kept 0.
        if (kept != 0)
            std::memcpy(data.get(), block.data.get(), kept);
        SetStorage(handle, block, std::move(data), bytes);
    }
    FillNewPart(block.data.get() + kept, bytes - kept, flags);
    block.size = bytes;
    block.discarded = false;
    return true;
}

void GlobalHeap::Modify(Block& block, UINT flags)
{
    // A fixed block can become moveable here but not the reverse. The discardable state is set
    // anew, so leaving out its flag clears it.
    if (flags & GMEM_MOVEABLE)
        block.moveable = true;
    block.discardable = block.moveable && (flags & GMEM_DISCARDABLE) != 0;
}

bool GlobalHeap::Discard(WORD handle, Block& block)
{
    if (!block.discardable || block.lockCount != 0)
        return false;
    // The capacity of 0 makes the next Resize allocate new storage.
    SetStorage(handle, block, nullptr, 0);
    block.size = 0;
    block.discarded = true;
    return true;
}

void GlobalHeap::SetStorage(WORD handle, Block& block, std::unique_ptr<uint8_t[]> data, DWORD capacity)
{
    // The old address is the key to its entry, so it is erased before the storage is replaced.
    if (block.data)
        m_byAddress.erase(block.data.get());
    block.data = std::move(data);
    block.capacity = capacity;
    if (block.data)
        m_byAddress[block.data.get()] = handle;
}

} // namespace platform
