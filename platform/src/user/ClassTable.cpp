/*
 * Keeps the registered window classes as separately allocated records and looks them up by name or
 * atom. Registering, unregistering and finding share one matching rule, so they agree on what
 * counts as the same class. A record keeps its address while the list grows, so a pointer handed
 * out holds until the class is unregistered or its module is forgotten.
 */
#include "user/ClassTable.h"

#include "kernel/files/AsciiCase.h"

#include <algorithm>

namespace platform {

bool ClassTable::Matches(const WindowClass& c, LPCSTR name)
{
    // An atom travels as a pointer whose value is the atom itself, so it is compared as a number
    // and not read as a string.
    if (IS_INTRESOURCE(name))
        return c.atom == static_cast<ATOM>(reinterpret_cast<uintptr_t>(name));
    return EqualIgnoringAsciiCase(c.className, name);
}

WindowClass* ClassTable::Register(const WNDCLASS& wc, HMODULE module, ATOM atom)
{
    if (!wc.lpszClassName || IS_INTRESOURCE(wc.lpszClassName) || !*wc.lpszClassName || !wc.lpfnWndProc)
        return nullptr;
    // Another module's local class of the same name does not stand in the way, even when the new
    // class is global.
    bool global = (wc.style & CS_GLOBALCLASS) != 0;
    for (const auto& c : m_classes)
        if (Matches(*c, wc.lpszClassName) && (c->global || c->module == module))
            return nullptr;
    auto cls = std::make_unique<WindowClass>();
    cls->className = wc.lpszClassName;
    cls->info = wc;
    // The caller's strings may go after the call, so info points at the record's own copies; these
    // stay put when the vector reallocates, because the record is on the heap.
    cls->info.lpszClassName = cls->className.c_str();
    if (wc.lpszMenuName && !IS_INTRESOURCE(wc.lpszMenuName)) {
        cls->menuName = wc.lpszMenuName;
        cls->info.lpszMenuName = cls->menuName.c_str();
    }
    cls->extra = ExtraBytes(wc.cbClsExtra);
    cls->module = module;
    cls->atom = atom;
    cls->global = global;
    m_classes.push_back(std::move(cls));
    return m_classes.back().get();
}

bool ClassTable::Unregister(LPCSTR name, HMODULE module, const std::function<bool(const WindowClass&)>& inUse)
{
    auto it = std::find_if(m_classes.begin(), m_classes.end(),
        [&](const auto& c) { return Matches(*c, name) && c->module == module; });
    if (it == m_classes.end() || inUse(**it))
        return false;
    m_classes.erase(it);
    return true;
}

WindowClass* ClassTable::Find(LPCSTR name, HMODULE module) const
{
    WindowClass* global = nullptr;
    for (const auto& c : m_classes) {
        if (!Matches(*c, name))
            continue;
        // A module's own class ends the search; a global one is only remembered, since an own
        // class may still come later in the list.
        if (c->module == module && !c->global)
            return c.get();
        if (c->global)
            global = c.get();
    }
    return global;
}

// Global classes too: a program's copy of the dialog class, say, must not outlive its last run.
void ClassTable::ForgetModule(HMODULE module)
{
    std::erase_if(m_classes, [&](const auto& c) { return c->module == module; });
}

} // namespace platform
