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
    if (platform::ShouldFailAllocation() || bytes > SIZE_MAX - sizeof(Header))
        return nullptr;
    void* raw = std::malloc(sizeof(Header) + bytes);
    if (!raw)
        return nullptr;
    auto* header = new (raw) Header { nullptr, m_newest };
    if (m_newest)
        m_newest->prev = header;
    m_newest = header;
    ++m_blocksHeld;
    return header + 1;
}

void EngineHeap::Free(void* block)
{
    if (!block)
        return;
    Header* header = static_cast<Header*>(block) - 1;
    if (header->prev)
        header->prev->next = header->next;
    else
        m_newest = header->next;
    if (header->next)
        header->next->prev = header->prev;
    --m_blocksHeld;
    std::free(header);
}

void EngineHeap::ReleaseAll()
{
    while (m_newest)
        Free(m_newest + 1);
}

} // namespace engine
