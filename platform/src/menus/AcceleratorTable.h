#pragma once
// The desktop's accelerator tables by handle.

#include "kernel/resources/LoadedResources.h"
#include "platform/Menus.h"

#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace platform {

class AcceleratorTable {
public:
    [[nodiscard]] HACCEL Add(std::vector<ACCEL> entries);
    // The table of a module's resource, read by `read` on the module's first load of it only.
    [[nodiscard]] HACCEL Load(HMODULE module, LPCSTR name, const std::function<std::optional<std::vector<ACCEL>>()>& read);
    [[nodiscard]] const std::vector<ACCEL>* Find(HACCEL table) const;
    bool Remove(HACCEL table);
    // The module goes: the tables of its resources go with it.
    void ForgetModule(HMODULE module);

private:
    std::map<WORD, std::vector<ACCEL>> m_tables;
    LoadedResources<HACCEL> m_loaded;
};

} // namespace platform
