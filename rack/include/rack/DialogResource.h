#pragma once
// A named DIALOG resource of a module, found, loaded and locked for as long as the object lives.

#include "platform/Types.h"

#include <cstdint>
#include <span>

class DialogResource {
public:
    DialogResource(HINSTANCE instance, LPCSTR name);
    ~DialogResource();
    DialogResource(const DialogResource&) = delete;
    DialogResource& operator=(const DialogResource&) = delete;

    // Empty when the resource is missing or cannot be loaded.
    std::span<const uint8_t> Bytes() const { return m_bytes; }

private:
    HGLOBAL m_handle;
    std::span<const uint8_t> m_bytes;
};
