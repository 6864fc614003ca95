#pragma once
// Owns the bitmaps, fonts and libraries a program keeps for its whole run and frees them together,
// in the order they were added, when it is deleted. Callers use the handles and never free them.

#include "platform/Types.h"
#include "rack/Listable.h"

#include <memory>
#include <vector>

struct LOGFONT;

class ResourceOwner {
public:
    explicit ResourceOwner(HINSTANCE instance) : m_instance(instance) { }
    ~ResourceOwner();
    ResourceOwner(const ResourceOwner&) = delete;
    ResourceOwner& operator=(const ResourceOwner&) = delete;

    // A bitmap of the owner's instance, by name or number; 0 when it does not load.
    HBITMAP AddBitmap(LPCSTR name);
    // What LoadLibrary gave: kept only when it is a module (above 32), else the error code.
    HINSTANCE AddLibrary(LPCSTR fileName);

    size_t ItemCount() const { return m_items.size(); }

protected:
    // Creates the font and keeps it; 0 when it cannot be made.
    HFONT AddFontIndirect(const LOGFONT& font);

private:
    HINSTANCE m_instance;
    std::vector<std::unique_ptr<Listable>> m_items;
};
