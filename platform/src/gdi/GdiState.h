#pragma once
// Every GDI object and DC of the desktop, the stock objects and the screen. Only the task holding
// the CPU touches it, so it needs no lock.

#include "gdi/DeviceContext.h"
#include "gdi/DisplayDC.h"
#include "gdi/GdiObjects.h"
#include "kernel/resources/LoadedResources.h"

#include <map>
#include <memory>
#include <string>
#include <unordered_map>

namespace platform::gdi {

class GdiState {
public:
    static GdiState& Instance();

    void Reset(const DisplayOptions& options);
    [[nodiscard]] Framebuffer& Screen() { return m_screen; }
    [[nodiscard]] const DisplayOptions& Options() const { return m_options; }

    // A new object's handle value, 0 when none is left.
    [[nodiscard]] WORD Add(GdiObject object);
    [[nodiscard]] GdiRecord* Find(WORD value);
    template <class T>
    [[nodiscard]] T* FindAs(WORD value)
    {
        GdiRecord* record = Find(value);
        return record ? std::get_if<T>(&record->object) : nullptr;
    }
    void Remove(WORD value);
    // 0 for an index that names no stock object.
    [[nodiscard]] WORD Stock(int index) const;
    // The 1x1 monochrome bitmap every memory DC starts with.
    [[nodiscard]] HBITMAP DefaultBitmap() const { return m_defaultBitmap; }

    [[nodiscard]] HDC AddDc(std::unique_ptr<DeviceContext> dc);
    [[nodiscard]] DeviceContext* FindDc(HDC dc);
    void RemoveDc(HDC dc);

    // Icons loaded from resources, by module and name, so a second load gives the same handle.
    LoadedResources<HICON>& LoadedIcons() { return m_loadedIcons; }
    // The module goes: the icons of its resources go with it.
    void ForgetModuleIcons(HMODULE module);

private:
    GdiState();
    void Clear();
    void CreateStockObjects();

    DisplayOptions m_options;
    Framebuffer m_screen;
    std::unordered_map<WORD, std::unique_ptr<GdiRecord>> m_objects;
    std::unordered_map<WORD, std::unique_ptr<DeviceContext>> m_dcs;
    std::map<int, WORD> m_stock;
    HBITMAP m_defaultBitmap;
    LoadedResources<HICON> m_loadedIcons;
};

[[nodiscard]] inline DeviceContext* FindDc(HDC dc) { return GdiState::Instance().FindDc(dc); }

} // namespace platform::gdi
