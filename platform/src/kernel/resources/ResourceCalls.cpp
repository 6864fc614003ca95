// The resource calls of the programs' API, over the compiled table of the module they name.

#include "platform/Resources.h"

#include "kernel/ModuleResourceSource.h"
#include "kernel/resources/ResourceHandles.h"
#include "kernel/resources/ResourceTable.h"

#include <algorithm>
#include <cstring>

using platform::ResourceHandles;
using platform::ResourceId;
using platform::ResourceTable;

// The table is parsed anew for each call. A null or empty name or type, a malformed table and a
// missing entry all give the 0 handle.
HRSRC FindResource(HINSTANCE instance, LPCSTR name, LPCSTR type)
{
    const std::optional<ResourceId> nameId = ResourceId::FromPointer(name);
    const std::optional<ResourceId> typeId = ResourceId::FromPointer(type);
    if (!nameId || !typeId)
        return HRSRC();
    const std::span<const uint8_t> bytes = platform::ModuleResourcesOf(instance);
    const std::optional<ResourceTable> table = ResourceTable::Parse(bytes);
    if (!table)
        return HRSRC();
    const platform::ResourceEntry* entry = table->Find(*typeId, *nameId);
    if (entry == nullptr)
        return HRSRC();
    // entry belongs to the local table and dies with it, so the handle is registered by offset and
    // size instead.
    return ResourceHandles::Instance().Register(instance, bytes, entry->dataOffset, entry->data.size());
}

HGLOBAL LoadResource(HINSTANCE instance, HRSRC resource)
{
    return ResourceHandles::Instance().Load(instance, resource);
}

const void* LockResource(HGLOBAL resource)
{
    return ResourceHandles::Instance().Lock(resource);
}

BOOL UnlockResource(HGLOBAL resource)
{
    return ResourceHandles::Instance().Unlock(resource) ? TRUE : FALSE;
}

BOOL FreeResource(HGLOBAL resource)
{
    // The result is inverted: this call reports success as FALSE, while Free() returns true for a
    // handle it knows.
    return ResourceHandles::Instance().Free(resource) ? FALSE : TRUE;
}

DWORD SizeofResource(HINSTANCE instance, HRSRC resource)
{
    const std::optional<std::span<const uint8_t>> data = ResourceHandles::Instance().DataOf(instance, resource);
    // A result of 0 can mean a refused handle or a resource with no data.
    return data ? static_cast<DWORD>(data->size()) : 0;
}

int LoadString(HINSTANCE instance, UINT id, LPSTR buffer, int bufferSize)
{
    if (buffer == nullptr || bufferSize <= 0)
        return 0;
    // Terminated before the lookup, so a caller that ignores a 0 result still finds an empty
    // string.
    buffer[0] = '\0';
    const std::optional<ResourceTable> table = ResourceTable::Parse(platform::ModuleResourcesOf(instance));
    const std::optional<std::string_view> text = table ? table->FindString(id) : std::nullopt;
    if (!text)
        return 0;
    // One byte is kept for the NUL: with bufferSize 5 and a text of 8 characters, 4 are copied and
    // 4 is returned. The check above keeps bufferSize - 1 from going negative.
    const size_t count = std::min(text->size(), static_cast<size_t>(bufferSize - 1));
    std::memcpy(buffer, text->data(), count);
    buffer[count] = '\0';
    return static_cast<int>(count);
}
