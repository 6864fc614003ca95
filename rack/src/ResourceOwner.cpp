/*
 * Loads or creates resources, returns their raw handles and keeps an item for each success until
 * the owner is destroyed. Callers must therefore not free the handles themselves.
 */
#include "rack/ResourceOwner.h"

#include "platform/Bitmaps.h"
#include "platform/Tasks.h"
#include "platform/Text.h"
#include "rack/ResourceItems.h"

namespace {

// LoadLibrary reports errors as small values; those below 33 are returned to the caller but not
// kept.
constexpr WORD kFirstModuleHandle = 33;

} // namespace

ResourceOwner::~ResourceOwner()
{
    // Frees the items in the order they were added, which the vector's own destructor does not
    // promise.
    for (std::unique_ptr<Listable>& item : m_items)
        item.reset();
}

HBITMAP ResourceOwner::AddBitmap(LPCSTR name)
{
    HBITMAP bitmap = LoadBitmap(m_instance, name);
    if (bitmap)
        m_items.push_back(std::make_unique<BitmapItem>(bitmap));
    return bitmap;
}

HINSTANCE ResourceOwner::AddLibrary(LPCSTR fileName)
{
    HINSTANCE library = LoadLibrary(fileName);
    if (library.value >= kFirstModuleHandle)
        m_items.push_back(std::make_unique<LibraryItem>(library));
    return library;
}

HFONT ResourceOwner::AddFontIndirect(const LOGFONT& font)
{
    HFONT handle = CreateFontIndirect(&font);
    if (handle)
        m_items.push_back(std::make_unique<FontItem>(handle));
    return handle;
}
