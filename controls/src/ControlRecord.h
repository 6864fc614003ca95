#pragma once
// A control's state record: zero-filled from the library's local heap at creation, its handle kept in
// window word 0 so that another control (a thumb and its slider) can reach it from the window.

#include "platform/Memory.h"
#include "platform/Messages.h"

#include <type_traits>

namespace fadro {

template <class T> T* NewRecord(HWND hwnd)
{
    static_assert(std::is_trivially_copyable_v<T>);
    const HLOCAL block = LocalAlloc(LMEM_FIXED | LMEM_ZEROINIT, sizeof(T));
    if (!block)
        return nullptr;
    SetWindowWord(hwnd, 0, static_cast<WORD>(block));
    return static_cast<T*>(LocalLock(block));
}

template <class T> T* RecordOf(HWND hwnd)
{
    if (!IsWindow(hwnd))
        return nullptr;
    const HLOCAL block(GetWindowWord(hwnd, 0));
    return block ? static_cast<T*>(LocalLock(block)) : nullptr;
}

inline void FreeRecord(HWND hwnd)
{
    const HLOCAL block(GetWindowWord(hwnd, 0));
    if (!block)
        return;
    SetWindowWord(hwnd, 0, 0);
    LocalFree(block);
}

} // namespace fadro
