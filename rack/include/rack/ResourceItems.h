#pragma once
// The items of a resource owner: each holds one handle and frees it when deleted.

#include "platform/Types.h"
#include "rack/Listable.h"

namespace rack::detail {
void DeleteBitmap(HBITMAP bitmap);
void DeleteFont(HFONT font);
void UnloadLibrary(HINSTANCE library);
} // namespace rack::detail

template <class Handle, void (*Free)(Handle)>
class HandleItem : public Listable {
public:
    explicit HandleItem(Handle handle) : m_handle(handle) { }
    ~HandleItem() override
    {
        Free(m_handle);
        m_handle = Handle();
    }
    Handle Get() const { return m_handle; }

private:
    Handle m_handle;
};

using BitmapItem = HandleItem<HBITMAP, rack::detail::DeleteBitmap>;
using FontItem = HandleItem<HFONT, rack::detail::DeleteFont>;
using LibraryItem = HandleItem<HINSTANCE, rack::detail::UnloadLibrary>;
