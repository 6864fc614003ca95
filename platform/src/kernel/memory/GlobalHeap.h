#pragma once
// The desktop's memory blocks behind the Global and Local calls: each block under a 16-bit
// handle, with its lock count, page-lock count and discard state.

#include "platform/Types.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace platform {

// Which calls a handle belongs to; a handle of one kind is refused by the calls of another.
// Segment handles stand for code or data segments and hold no memory.
enum class BlockKind : uint8_t { Global, Local, Segment };

class GlobalHeap {
public:
    static GlobalHeap& Instance();

    // Flags are in GMEM_ form (local callers convert LMEM_DISCARDABLE). Each returns 0 on failure.
    // A global block belongs to the task that asks for it unless GMEM_SHARE makes it everyone's.
    [[nodiscard]] WORD Allocate(BlockKind kind, UINT flags, DWORD bytes);
    [[nodiscard]] WORD Reallocate(BlockKind kind, WORD handle, DWORD bytes, UINT flags);
    [[nodiscard]] WORD AddSegment();

    [[nodiscard]] void* Lock(BlockKind kind, WORD handle);
    // True while the block stays locked.
    [[nodiscard]] bool Unlock(BlockKind kind, WORD handle);
    [[nodiscard]] bool Free(BlockKind kind, WORD handle);
    // Frees every block the task (by serial) owns, locked or not: the task was ended where it stood.
    void FreeOwnedBy(uint64_t taskSerial);
    [[nodiscard]] DWORD Size(BlockKind kind, WORD handle) const;
    // GlobalFlags' answer; 0 for a bad handle.
    [[nodiscard]] UINT Flags(BlockKind kind, WORD handle) const;
    [[nodiscard]] WORD GlobalHandleOf(const void* address) const;

    // Page locks count on global blocks and segments; the new count, 0 for a bad handle.
    [[nodiscard]] UINT PageLock(WORD handle);
    [[nodiscard]] UINT PageUnlock(WORD handle);

private:
    struct Block {
        BlockKind kind = BlockKind::Global;
        bool moveable = false;
        bool discardable = false;
        bool discarded = false;
        uint8_t lockCount = 0;
        UINT pageLockCount = 0;
        DWORD size = 0;
        DWORD capacity = 0;
        uint64_t owner = 0; // the owning task's serial; 0 for shared blocks and those of no task
        std::unique_ptr<uint8_t[]> data;
    };

    GlobalHeap() = default;

    [[nodiscard]] Block* Find(BlockKind kind, WORD handle);
    [[nodiscard]] const Block* Find(BlockKind kind, WORD handle) const;
    [[nodiscard]] Block* FindPageLockable(WORD handle);
    [[nodiscard]] WORD Insert(Block block);
    [[nodiscard]] bool Resize(WORD handle, Block& block, DWORD bytes, UINT flags);
    void Modify(Block& block, UINT flags);
    [[nodiscard]] bool Discard(WORD handle, Block& block);
    void SetStorage(WORD handle, Block& block, std::unique_ptr<uint8_t[]> data, DWORD capacity);

    mutable std::mutex m_mutex;
    std::unordered_map<WORD, Block> m_blocks;
    std::map<const uint8_t*, WORD> m_byAddress; // first byte of each block's storage
};

} // namespace platform
