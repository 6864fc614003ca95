#pragma once
// Global and local memory blocks with 16-bit handles, lock counts and discarding; and the
// segment-fixing and selector calls, which have nothing to do on a flat address space and only
// keep their interfaces and a record of each call.
//
// Task code only: none of these calls may be made at interrupt time.

#include "platform/Types.h"

#include <string>
#include <vector>


inline constexpr UINT GMEM_FIXED = 0x0000;
inline constexpr UINT GMEM_MOVEABLE = 0x0002;
inline constexpr UINT GMEM_NOCOMPACT = 0x0010;
inline constexpr UINT GMEM_NODISCARD = 0x0020;
inline constexpr UINT GMEM_ZEROINIT = 0x0040;
inline constexpr UINT GMEM_MODIFY = 0x0080;
inline constexpr UINT GMEM_DISCARDABLE = 0x0100;
inline constexpr UINT GMEM_NOT_BANKED = 0x1000;
inline constexpr UINT GMEM_SHARE = 0x2000;
inline constexpr UINT GMEM_DDESHARE = 0x2000;
inline constexpr UINT GMEM_NOTIFY = 0x4000;
inline constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;
inline constexpr UINT GPTR = GMEM_FIXED | GMEM_ZEROINIT;
// GlobalFlags results.
inline constexpr UINT GMEM_DISCARDED = 0x4000;
inline constexpr UINT GMEM_LOCKCOUNT = 0x00FF;

inline constexpr UINT LMEM_FIXED = 0x0000;
inline constexpr UINT LMEM_MOVEABLE = 0x0002;
inline constexpr UINT LMEM_NOCOMPACT = 0x0010;
inline constexpr UINT LMEM_NODISCARD = 0x0020;
inline constexpr UINT LMEM_ZEROINIT = 0x0040;
inline constexpr UINT LMEM_MODIFY = 0x0080;
inline constexpr UINT LMEM_DISCARDABLE = 0x0F00;
inline constexpr UINT LHND = LMEM_MOVEABLE | LMEM_ZEROINIT;
inline constexpr UINT LPTR = LMEM_FIXED | LMEM_ZEROINIT;
inline constexpr UINT NONZEROLHND = LMEM_MOVEABLE;
inline constexpr UINT NONZEROLPTR = LMEM_FIXED;

// The largest global block, as on the original in enhanced mode.
inline constexpr DWORD kMaxGlobalBlockBytes = 0x00FF0000;

// Every allocation, and every reallocation that needs memory, is one attempt of
// platform::ShouldFailAllocation. Memory not asked to be zeroed is filled with 0xCC, so code that
// counts on zeroes it did not ask for shows up. A size of 0 with GMEM_MOVEABLE gives a handle to a
// block that starts out discarded; with GMEM_FIXED it fails. GMEM_DISCARDABLE counts on moveable
// blocks only.
HGLOBAL GlobalAlloc(UINT flags, DWORD bytes);
// With GMEM_MODIFY only the flags change: GMEM_MOVEABLE makes a fixed block moveable, and a
// moveable block becomes discardable or not as GMEM_DISCARDABLE says. A size of 0 discards a
// discardable unlocked block. Otherwise the block takes the new size, keeping its content, its new
// part zeroed with GMEM_ZEROINIT; it may move when it is moveable and unlocked, or when
// GMEM_MOVEABLE is given, and a move changes what GlobalLock returns. A discarded block comes back
// with the new size. Returns the handle, or NULL with the block unchanged.
HGLOBAL GlobalReAlloc(HGLOBAL block, DWORD bytes, UINT flags);
inline HGLOBAL GlobalDiscard(HGLOBAL block)
{
    return GlobalReAlloc(block, 0, GMEM_MOVEABLE);
}
// Counts locks of moveable blocks only (at most 255); NULL for a discarded block or a bad handle.
void* GlobalLock(HGLOBAL block);
// Nonzero while the block stays locked.
BOOL GlobalUnlock(HGLOBAL block);
// NULL once freed; the handle back when it cannot be freed (locked, or not a block).
HGLOBAL GlobalFree(HGLOBAL block);
DWORD GlobalSize(HGLOBAL block); // 0 when discarded
UINT GlobalFlags(HGLOBAL block); // lock count | GMEM_DISCARDABLE | GMEM_DISCARDED
// The block holding this address, or NULL.
HGLOBAL GlobalHandle(const void* address);

// The local heap: the same blocks and rules as the global one, under its own handle type.
HLOCAL LocalAlloc(UINT flags, UINT bytes);
HLOCAL LocalReAlloc(HLOCAL block, UINT bytes, UINT flags);
void* LocalLock(HLOCAL block);
BOOL LocalUnlock(HLOCAL block);
HLOCAL LocalFree(HLOCAL block);
UINT LocalSize(HLOCAL block);

// Fixing and page-locking: memory never moves under interrupt code here. The page-lock calls keep
// a count per handle and return it (0 for a bad handle); GlobalUnfix returns 0, as for a block
// that is no longer fixed.
void GlobalFix(HGLOBAL block);
BOOL GlobalUnfix(HGLOBAL block);
UINT GlobalPageLock(HGLOBAL block);
UINT GlobalPageUnlock(HGLOBAL block);
// Lock and unlock, as the block need not move low first.
LPSTR GlobalWire(HGLOBAL block);
BOOL GlobalUnWire(HGLOBAL block);
// A handle standing for a data segment ((UINT)-1: the caller's own).
HGLOBAL LockSegment(UINT segment);
void UnlockSegment(UINT segment);
// A handle standing for the code segment of this function, the same for every call.
HGLOBAL GetCodeHandle(FARPROC function);

// Selectors: fresh values that stand for nothing and reach no memory.
UINT AllocSelector(UINT templateSelector);
UINT FreeSelector(UINT selector); // 0 on success, the selector back when it was not allocated here
UINT PrestoChangoSelector(UINT source, UINT destination); // returns destination
UINT AllocDSToCSAlias(UINT selector);

namespace platform::testing {

// The segment and selector calls made since the last clear, oldest first, each as its name and
// decimal arguments, followed by the value handed out where there is one: "GlobalPageLock(291)",
// "AllocSelector(40)=300", "PrestoChangoSelector(40,300)", "GetCodeHandle()=291" (the function's
// address is left out).
[[nodiscard]] std::vector<std::string> SegmentCallLog();
void ClearSegmentCallLog();

} // namespace platform::testing
