#include "user/CursorTable.h"

#include "kernel/HandleValues.h"
#include "kernel/files/AsciiCase.h"
#include "kernel/strings/NumberedName.h"
#include "platform/Resources.h"

#include <algorithm>

namespace platform {

namespace {

constexpr WORD kStandardCursors[] = { 32512, 32513, 32514, 32515, 32516, 32640, 32641, 32642, 32643, 32644, 32645 };

} // namespace

CursorTable::~CursorTable()
{
    for (const auto& [key, handle] : m_cursors)
        ReleaseHandleValue(handle.value);
}

CursorTable::Key CursorTable::KeyOf(HINSTANCE instance, LPCSTR name)
{
    if (IS_INTRESOURCE(name))
        return { instance.value, NumberedName(name) };
    std::string folded = name;
    for (char& c : folded)
        c = UpperAscii(c);
    return { instance.value, folded };
}

HCURSOR CursorTable::Load(HINSTANCE instance, LPCSTR name)
{
    if (!name)
        return HCURSOR();
    Key key = KeyOf(instance, name);
    if (auto it = m_cursors.find(key); it != m_cursors.end())
        return it->second;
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
    m_cursors.emplace(key, HCURSOR(value));
    return HCURSOR(value);
}

bool CursorTable::Destroy(HCURSOR cursor)
{
    for (auto it = m_cursors.begin(); it != m_cursors.end(); ++it) {
        if (it->second != cursor)
            continue;
        if (it->first.first == 0)
            return true;
        ReleaseHandleValue(cursor.value);
        m_cursors.erase(it);
        return true;
    }
    return false;
}

} // namespace platform
