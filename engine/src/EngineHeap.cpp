/*
 * Puts a header in front of each block and links it into a doubly linked chain, so a block is
 * unlinked without a search. Freed blocks of the recycled size move to a second chain, which
 * Allocate tries before malloc; ReleaseAll empties both.
 */
#include "EngineHeap.h"

#include "platform/AllocationFaults.h"

#include <cstdint>
#include <cstdlib>
#include <new>

namespace engine {

EngineHeap::~EngineHeap()
{
    ReleaseAll();
}

void* EngineHeap::Allocate(size_t bytes)
{
    // The size test keeps the sum with the header from wrapping to a small allocation.
    if (platform::ShouldFailAllocation() || bytes > SIZE_MAX - sizeof(Header))
        return nullptr;
    Header* header = nullptr;
    if (bytes == m_recycledSize && m_kept) {
        header = m_kept;
        m_kept = header->next;
    } else {
        void* raw = std::malloc(sizeof(Header) + bytes);
        if (!raw)
            return nullptr;
        header = new (raw) Header { nullptr, nullptr, bytes };
    }
    header->prev = nullptr;
    header->next = m_newest;
    if (m_newest)
        m_newest->prev = header;
    m_newest = header;
    return header + 1;
}

void EngineHeap::Free(void* block)
{
    if (!block)
        return;
    // The block must come from Allocate, which returns the address right behind its header.
    Header* header = static_cast<Header*>(block) - 1;
    if (header->prev)
        header->prev->next = header->next;
    else
        m_newest = header->next;
    if (header->next)
        header->next->prev = header->prev;
    if (header->bytes == m_recycledSize) {
        header->next = m_kept;
        m_kept = header;
        return;
    }
    std::free(header);
}

void EngineHeap::ReleaseAll()
{
    FreeChain(m_newest);
    FreeChain(m_kept);
}

void EngineHeap::FreeChain(Header*& chain)
{
    while (chain) {
        Header* header = chain;
        chain = header->next;
        std::free(header);
    }
}

} // namespace engine
