/*
 * Holds a dialog resource loaded and locked while the object lives; m_bytes views that memory and
 * stays empty if a step fails.
 */
#include "rack/DialogResource.h"

#include "platform/Resources.h"

DialogResource::DialogResource(HINSTANCE instance, LPCSTR name)
{
    HRSRC found = FindResource(instance, name, RT_DIALOG);
    if (!found)
        return;
    m_handle = LoadResource(instance, found);
    const void* data = m_handle ? LockResource(m_handle) : nullptr;
    if (data)
        m_bytes = std::span(static_cast<const uint8_t*>(data), SizeofResource(instance, found));
}

DialogResource::~DialogResource()
{
    if (!m_handle)
        return;
    // Nonzero means other locks remain, so the block is not freed.
    if (!m_bytes.empty() && UnlockResource(m_handle))
        return;
    FreeResource(m_handle);
}
