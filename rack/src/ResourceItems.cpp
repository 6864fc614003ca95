/*
 * Frees bitmaps, fonts and libraries through plain functions, one for each kind of handle.
 */
#include "rack/ResourceItems.h"

#include "platform/Gdi.h"
#include "platform/Tasks.h"

namespace rack::detail {

void DeleteBitmap(HBITMAP bitmap)
{
    DeleteObject(bitmap);
}

void DeleteFont(HFONT font)
{
    DeleteObject(font);
}

void UnloadLibrary(HINSTANCE library)
{
    FreeLibrary(library);
}

} // namespace rack::detail
