/*
 * Hands out cursor handles on demand and remembers each under its module and name, so a second
 * load of the same cursor gives the same handle. A handle value is taken on the first load and
 * given back when the cursor is destroyed, its module is forgotten or the table goes.
 */
#include "user/CursorTable.h"

#include "kernel/HandleValues.h"
#include "kernel/ModuleResourceSource.h"
#include "platform/Resources.h"

#include <algorithm>

namespace platform {

namespace {

constexpr WORD kStandardCursors[] = { 32512, 32513, 32514, 32515, 32516, 32640, 32641, 32642, 32643, 32644, 32645 };

} // namespace

CursorTable::~CursorTable()
{
    for (const auto& [key, handle] : m_cursors.All())
        ReleaseHandleValue(handle.value);
}

HCURSOR CursorTable::Load(HINSTANCE instance, LPCSTR name)
{
    if (!name)
        return HCURSOR();
    const HMODULE module = ModuleOfInstance(instance);
    if (const HCURSOR found = m_cursors.Find(module, name))
        return found;
    // Without an instance only the listed ids pass. IS_INTRESOURCE is tested as well, because a
    // string pointer cut to 16 bits could equal a listed id by chance.
    if (!instance) {
        auto id = static_cast<WORD>(reinterpret_cast<uintptr_t>(name));
        if (!IS_INTRESOURCE(name) || std::find(std::begin(kStandardCursors), std::end(kStandardCursors), id) == std::end(kStandardCursors))
            return HCURSOR();
    } else if (!FindResource(instance, name, RT_GROUP_CURSOR)) {
        return HCURSOR();
    }
    WORD value = AllocateHandleValue();
    if (!value)
        return HCURSOR();
    m_cursors.Add(module, name, HCURSOR(value));
    return HCURSOR(value);
}

bool CursorTable::Destroy(HCURSOR cursor)
{
    const std::optional<HMODULE> module = m_cursors.ModuleOf(cursor);
    if (!module)
        return false;
    // An entry with no module is a standard cursor: the call reports success, but the handle stays
    // for its other users.
    if (*module) {
        m_cursors.Erase(cursor);
        ReleaseHandleValue(cursor.value);
    }
    return true;
}

void CursorTable::ForgetModule(HMODULE module)
{
    for (HCURSOR cursor : m_cursors.Forget(module))
        ReleaseHandleValue(cursor.value);
}

} // namespace platform
