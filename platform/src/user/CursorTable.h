#pragma once
// Cursor handles: the standard cursors, one handle each, and the cursors of modules' resources,
// one handle per module and name.

#include "kernel/resources/LoadedResources.h"
#include "platform/Types.h"

namespace platform {

class CursorTable {
public:
    CursorTable() = default;
    ~CursorTable();
    CursorTable(const CursorTable&) = delete;
    CursorTable& operator=(const CursorTable&) = delete;

    // 0 when the module has no such cursor or the id is no standard cursor.
    [[nodiscard]] HCURSOR Load(HINSTANCE instance, LPCSTR name);
    // Standard cursors stay; a module's cursor goes.
    bool Destroy(HCURSOR cursor);
    [[nodiscard]] HCURSOR Standard(LPCSTR id) { return Load(HINSTANCE(), id); }
    // The module goes: the cursors of its resources go with it.
    void ForgetModule(HMODULE module);

private:
    LoadedResources<HCURSOR> m_cursors;
};

} // namespace platform
