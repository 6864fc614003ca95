#include "sequencer/core/TaskHeap.h"

#include "platform/AllocationFaults.h"

#include <cassert>
#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace {

// Each block carries a mark in front of it, so a block from another heap or one freed twice shows.
constexpr uint32_t kLiveMark = 0x5441534Bu;
constexpr uint32_t kFreedMark = 0x46524545u;

struct alignas(std::max_align_t) BlockHeader {
    uint32_t mark;
};

BlockHeader* HeaderOf(void* block)
{
    return static_cast<BlockHeader*>(block) - 1;
}

} // namespace

void* TaskAlloc(UINT size)
{
    if (platform::ShouldFailAllocation())
        return nullptr;
    const size_t bytes = sizeof(BlockHeader) + (size == 0 ? 1u : size);
    auto* header = static_cast<BlockHeader*>(std::malloc(bytes));
    if (!header)
        return nullptr;
    header->mark = kLiveMark;
    return header + 1;
}

void TaskFree(void* block)
{
    if (!block)
        return;
    BlockHeader* header = HeaderOf(block);
    assert(header->mark == kLiveMark && "TaskFree of a block that is not a live task-heap block");
    header->mark = kFreedMark;
    std::free(header);
}

char* TaskStrDup(LPCSTR text)
{
    const size_t length = std::strlen(text);
    if (length >= 0xFFFF)
        return nullptr; // a task-heap block has a 16-bit size
    auto* copy = static_cast<char*>(TaskAlloc(static_cast<UINT>(length + 1)));
    if (copy)
        std::memcpy(copy, text, length + 1);
    return copy;
}
