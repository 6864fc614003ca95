#pragma once
// Finding, loading and locking a module's compiled resources, and reading its string tables.
// Resource names are strings (case ignored; "#123" means number 123) or MAKEINTRESOURCE numbers.

#include "platform/Types.h"

// A resource type or name given by number; converts to the integer-resource pointer the calls take.
struct IntResource {
    WORD id = 0;
    operator LPCSTR() const { return MAKEINTRESOURCE(id); }
};

#define QOR_RESOURCE_TYPE(name, id) inline constexpr IntResource name { id };
#include "platform/ResourceConstants.def"

// The resource of that name and type in the module, or 0.
[[nodiscard]] HRSRC FindResource(HINSTANCE instance, LPCSTR name, LPCSTR type);
// Loads a found resource; loading it again gives the same handle and counts one more load.
[[nodiscard]] HGLOBAL LoadResource(HINSTANCE instance, HRSRC resource);
// The resource's bytes, read-only, valid while its module is loaded; null for a bad handle.
[[nodiscard]] const void* LockResource(HGLOBAL resource);
// Nonzero while locks remain after this one is released.
BOOL UnlockResource(HGLOBAL resource);
// Drops one load; the handle dies with the last. 0 on success, nonzero for a bad handle.
BOOL FreeResource(HGLOBAL resource);
// The resource's size in bytes, 0 for a bad handle.
[[nodiscard]] DWORD SizeofResource(HINSTANCE instance, HRSRC resource);
// Copies string `id` into the buffer, at most bufferSize - 1 characters and a NUL; returns the
// number of characters copied, 0 when there is no such string.
int LoadString(HINSTANCE instance, UINT id, LPSTR buffer, int bufferSize);
