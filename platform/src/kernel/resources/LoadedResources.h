#pragma once
// What a module's resources gave when loaded (icons, cursors, accelerator tables), by module and
// name: a further load from the module, by any of its instances, gives the same handle, and the
// handles go with the module, when its last instance ends or the library is freed.

#include "kernel/files/AsciiCase.h"
#include "kernel/strings/NumberedName.h"
#include "platform/Types.h"

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

template <class Handle>
class LoadedResources {
public:
    // 0 when the module has not loaded that name yet.
    [[nodiscard]] Handle Find(HMODULE module, LPCSTR name) const
    {
        auto it = m_handles.find(KeyOf(module, name));
        return it == m_handles.end() ? Handle() : it->second;
    }
    void Add(HMODULE module, LPCSTR name, Handle handle) { m_handles[KeyOf(module, name)] = handle; }
    // The module whose resource gave the handle; nullopt for a handle no resource gave.
    [[nodiscard]] std::optional<HMODULE> ModuleOf(Handle handle) const
    {
        for (const auto& [key, held] : m_handles)
            if (held == handle)
                return HMODULE(key.first);
        return std::nullopt;
    }
    void Erase(Handle handle)
    {
        std::erase_if(m_handles, [&](const auto& entry) { return entry.second == handle; });
    }
    // Takes the module's handles out, for their owner to free.
    [[nodiscard]] std::vector<Handle> Forget(HMODULE module)
    {
        std::vector<Handle> gone;
        for (auto it = m_handles.begin(); it != m_handles.end();) {
            if (it->first.first != module.value) {
                ++it;
                continue;
            }
            gone.push_back(it->second);
            it = m_handles.erase(it);
        }
        return gone;
    }
    [[nodiscard]] const auto& All() const { return m_handles; }
    void Clear() { m_handles.clear(); }

private:
    using Key = std::pair<WORD, std::string>;

    // Names compare ignoring case, and a number is kept as "#12".
    [[nodiscard]] static Key KeyOf(HMODULE module, LPCSTR name)
    {
        if (IS_INTRESOURCE(name))
            return { module.value, NumberedName(name) };
        std::string folded = name;
        for (char& c : folded)
            c = UpperAscii(c);
        return { module.value, folded };
    }

    std::map<Key, Handle> m_handles;
};

} // namespace platform
