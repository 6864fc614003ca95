#pragma once
// Cursor handles: the standard cursors, one handle each, and the cursors of modules' resources,
// one handle per module and name.

#include "platform/Types.h"

#include <map>
#include <string>
#include <utility>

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

private:
    using Key = std::pair<WORD, std::string>;
    [[nodiscard]] static Key KeyOf(HINSTANCE instance, LPCSTR name);

    std::map<Key, HCURSOR> m_cursors;
};

} // namespace platform
