/*
 * Keeps accelerator tables by handle value, and remembers which module and name a loaded one came
 * from so that a repeated Load returns the same handle.
 */
#include "menus/AcceleratorTable.h"

#include "kernel/HandleValues.h"

namespace platform {

HACCEL AcceleratorTable::Add(std::vector<ACCEL> entries)
{
    WORD value = AllocateHandleValue();
    if (!value)
        return HACCEL();
    m_tables.emplace(value, std::move(entries));
    return HACCEL(value);
}

HACCEL AcceleratorTable::Load(
    HMODULE module, LPCSTR name, const std::function<std::optional<std::vector<ACCEL>>()>& read)
{
    if (const HACCEL loaded = m_loaded.Find(module, name))
        return loaded;
    std::optional<std::vector<ACCEL>> entries = read();
    // A failed read is not recorded, so the next Load calls `read` again.
    const HACCEL table = entries ? Add(std::move(*entries)) : HACCEL();
    if (table)
        m_loaded.Add(module, name, table);
    return table;
}

const std::vector<ACCEL>* AcceleratorTable::Find(HACCEL table) const
{
    auto it = m_tables.find(table.value);
    return it == m_tables.end() ? nullptr : &it->second;
}

bool AcceleratorTable::Remove(HACCEL table)
{
    if (m_tables.erase(table.value) == 0)
        return false;
    ReleaseHandleValue(table.value);
    // Both records must drop the handle, or a later Load could return a table that is gone.
    m_loaded.Erase(table);
    return true;
}

void AcceleratorTable::ForgetModule(HMODULE module)
{
    for (HACCEL table : m_loaded.Forget(module))
        Remove(table);
}

} // namespace platform
