#pragma once
// The registered window classes: a module's own classes, found from that module only, and global
// classes, found from every module.

#include "user/Window.h"

#include <functional>
#include <memory>
#include <vector>

namespace platform {

class ClassTable {
public:
    // Refuses a name the module or a global class already has.
    [[nodiscard]] WindowClass* Register(const WNDCLASS& wc, HMODULE module, ATOM atom);
    // Fails while windows of the class exist.
    bool Unregister(LPCSTR name, HMODULE module, const std::function<bool(const WindowClass&)>& inUse);
    // The module's own class of that name (or atom) first, then a global one.
    [[nodiscard]] WindowClass* Find(LPCSTR name, HMODULE module) const;
    // The module's last instance ended, or the library was freed: the classes it registered go.
    void ForgetModule(HMODULE module);

private:
    [[nodiscard]] static bool Matches(const WindowClass& c, LPCSTR name);

    std::vector<std::unique_ptr<WindowClass>> m_classes;
};

} // namespace platform
