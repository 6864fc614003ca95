/*
 * Keeps two maps under one mutex: m_found ties a resource handle to a place in a module's table,
 * and m_loaded ties a loaded handle to its bytes and counts. Register fills the first, Load makes
 * an entry of the second from it, and Lock hands out the pointer. A handle counts as good while
 * the module's present table has the address and size recorded at Register. Resource bytes are not
 * copied, so the spans and pointers refer to the module's table itself.
 */
#include "kernel/resources/ResourceHandles.h"

#include "kernel/HandleValues.h"
#include "kernel/ModuleResourceSource.h"

#include <algorithm>

namespace platform {

ResourceHandles& ResourceHandles::Instance()
{
    static ResourceHandles handles;
    return handles;
}

bool ResourceHandles::StillValid(const Found& found)
{
    const std::span<const uint8_t> table = ModuleResourcesOf(found.instance);
    return table.data() == found.table && table.size() == found.tableSize;
}

// The caller must hold m_mutex. Only Register runs this sweep; the other calls check the table of
// the one handle they are given.
void ResourceHandles::DropStale()
{
    for (auto it = m_found.begin(); it != m_found.end();) {
        if (StillValid(it->second)) {
            ++it;
            continue;
        }
        const HRSRC resource = it->first;
        // Loaded handles of this resource go with it: their spans point into the old table, and
        // the resource value they refer to is given back below.
        for (auto loaded = m_loaded.begin(); loaded != m_loaded.end();) {
            if (loaded->second.resource == resource) {
                ReleaseHandleValue(loaded->first.value);
                loaded = m_loaded.erase(loaded);
            } else {
                ++loaded;
            }
        }
        ReleaseHandleValue(resource.value);
        it = m_found.erase(it);
    }
}

HRSRC ResourceHandles::Register(HINSTANCE instance, std::span<const uint8_t> table, size_t offset, size_t size)
{
    std::lock_guard lock(m_mutex);
    // The sweep must come before the search, which compares the table's address but not its size:
    // an entry from an earlier table of another size at the same address could match otherwise.
    DropStale();
    for (const auto& [handle, found] : m_found)
        if (found.instance == instance && found.table == table.data() && found.offset == offset)
            return handle;
    const WORD value = AllocateHandleValue();
    if (value == 0)
        return HRSRC();
    const HRSRC handle(value);
    m_found[handle] = Found { instance, table.data(), table.size(), offset, size };
    return handle;
}

// The caller must hold m_mutex. Load uses this form because std::mutex is not recursive and DataOf
// would lock it again.
std::optional<std::span<const uint8_t>> ResourceHandles::DataOfLocked(HINSTANCE instance, HRSRC resource) const
{
    const auto found = m_found.find(resource);
    if (found == m_found.end())
        return std::nullopt;
    // The call may name the module or any instance of it: what counts is that the table is the same.
    const std::span<const uint8_t> table = ModuleResourcesOf(instance);
    // The offset is tested first so that the subtraction cannot wrap, and no sum can overflow. In
    // a table of 100 bytes, offset 90 with size 20 is refused because only 10 bytes remain.
    if (table.data() != found->second.table || table.size() != found->second.tableSize
        || found->second.offset > table.size() || found->second.size > table.size() - found->second.offset)
        return std::nullopt;
    return table.subspan(found->second.offset, found->second.size);
}

std::optional<std::span<const uint8_t>> ResourceHandles::DataOf(HINSTANCE instance, HRSRC resource)
{
    std::lock_guard lock(m_mutex);
    return DataOfLocked(instance, resource);
}

HGLOBAL ResourceHandles::Load(HINSTANCE instance, HRSRC resource)
{
    std::lock_guard lock(m_mutex);
    const std::optional<std::span<const uint8_t>> data = DataOfLocked(instance, resource);
    if (!data)
        return HGLOBAL();
    // Loading a resource again shares its handle and raises the count, so each successful Load
    // needs its own Free.
    for (auto& [handle, loaded] : m_loaded) {
        if (loaded.resource == resource) {
            ++loaded.loadCount;
            return handle;
        }
    }
    const WORD value = AllocateHandleValue();
    if (value == 0)
        return HGLOBAL();
    const HGLOBAL handle(value);
    m_loaded[handle] = Loaded { resource, *data, 1, 0 };
    return handle;
}

const void* ResourceHandles::Lock(HGLOBAL loaded)
{
    std::lock_guard lock(m_mutex);
    const auto it = m_loaded.find(loaded);
    if (it == m_loaded.end())
        return nullptr;
    const auto found = m_found.find(it->second.resource);
    if (found == m_found.end() || !StillValid(found->second))
        return nullptr; // its module is gone
    ++it->second.lockCount;
    return it->second.data.data();
}

bool ResourceHandles::Unlock(HGLOBAL loaded)
{
    std::lock_guard lock(m_mutex);
    const auto it = m_loaded.find(loaded);
    // The zero check keeps the unsigned count from wrapping. False therefore stands for an unknown
    // handle, for one that was not locked, and for the last lock being released.
    if (it == m_loaded.end() || it->second.lockCount == 0)
        return false;
    --it->second.lockCount;
    return it->second.lockCount > 0;
}

bool ResourceHandles::Free(HGLOBAL loaded)
{
    std::lock_guard lock(m_mutex);
    const auto it = m_loaded.find(loaded);
    if (it == m_loaded.end())
        return false;
    // After two loads the first Free leaves the handle usable with a count of 1, and the second
    // removes it. The entry in m_found stays, so the resource can be loaded again without another
    // search.
    if (--it->second.loadCount == 0) {
        ReleaseHandleValue(loaded.value);
        m_loaded.erase(it);
    }
    return true;
}

} // namespace platform
