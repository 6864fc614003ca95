#pragma once
// The handles of found resources (HRSRC) and of loaded ones (HGLOBAL) with their load and lock
// counts. A found resource is remembered by its module's table and its offset in it, so finding
// it again gives the same handle, and a handle whose module's table has gone is refused.

#include "platform/Types.h"

#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <unordered_map>

namespace platform {

class ResourceHandles {
public:
    [[nodiscard]] static ResourceHandles& Instance();

    // The handle of the resource at [offset, offset + size) of the instance's table; 0 when no
    // handle value is free.
    [[nodiscard]] HRSRC Register(HINSTANCE instance, std::span<const uint8_t> table, size_t offset, size_t size);
    // The resource's bytes while the instance still has the table it was found in.
    [[nodiscard]] std::optional<std::span<const uint8_t>> DataOf(HINSTANCE instance, HRSRC resource);

    [[nodiscard]] HGLOBAL Load(HINSTANCE instance, HRSRC resource);
    [[nodiscard]] const void* Lock(HGLOBAL loaded);
    [[nodiscard]] bool Unlock(HGLOBAL loaded); // true while locks remain
    [[nodiscard]] bool Free(HGLOBAL loaded); // false for a bad handle

private:
    struct Found {
        HINSTANCE instance;
        const uint8_t* table = nullptr;
        size_t tableSize = 0;
        size_t offset = 0;
        size_t size = 0;
    };
    struct Loaded {
        HRSRC resource;
        std::span<const uint8_t> data;
        unsigned loadCount = 0;
        unsigned lockCount = 0;
    };

    [[nodiscard]] static bool StillValid(const Found& found);
    // Forgets handles whose module has gone or changed its table.
    void DropStale();
    [[nodiscard]] std::optional<std::span<const uint8_t>> DataOfLocked(HINSTANCE instance, HRSRC resource) const;

    std::mutex m_mutex;
    std::unordered_map<HRSRC, Found> m_found;
    std::unordered_map<HGLOBAL, Loaded> m_loaded;
};

} // namespace platform
