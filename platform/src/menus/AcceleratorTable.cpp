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
    return true;
}

} // namespace platform
