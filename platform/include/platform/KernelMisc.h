#pragma once
// Small kernel calls: 16-bit arithmetic, and what the system reports about itself.
//
// All of them may be called at interrupt time.

#include "platform/Types.h"

// GetWinFlags bits.
inline constexpr DWORD WF_PMODE = 0x0001;
inline constexpr DWORD WF_CPU286 = 0x0002;
inline constexpr DWORD WF_CPU386 = 0x0004;
inline constexpr DWORD WF_CPU486 = 0x0008;
inline constexpr DWORD WF_STANDARD = 0x0010;
inline constexpr DWORD WF_WIN286 = 0x0010;
inline constexpr DWORD WF_ENHANCED = 0x0020;
inline constexpr DWORD WF_WIN386 = 0x0020;
inline constexpr DWORD WF_CPU086 = 0x0040;
inline constexpr DWORD WF_CPU186 = 0x0080;
inline constexpr DWORD WF_LARGEFRAME = 0x0100;
inline constexpr DWORD WF_SMALLFRAME = 0x0200;
inline constexpr DWORD WF_80x87 = 0x0400;

// GetFreeSystemResources kinds.
inline constexpr UINT GFSR_SYSTEMRESOURCES = 0x0000;
inline constexpr UINT GFSR_GDIRESOURCES = 0x0001;
inline constexpr UINT GFSR_USERRESOURCES = 0x0002;

// a * b / c rounded to the nearest integer, halves away from zero. The arguments and the result
// are 16-bit values, as int was on the original: each argument is taken as its low 16 bits
// (signed), and the product is exact. -1 when c is 0 or the result does not fit in 16 bits.
int MulDiv(int a, int b, int c);

// Protected mode, enhanced mode, a 386 with a coprocessor.
DWORD GetWinFlags();

// Low word: the windows version, major in its low byte, minor in its high byte (3.10 is 0x0A03).
// High word: the DOS version, major in its high byte (5.00 is 0x0500).
DWORD GetVersion();

// Free global memory in bytes: always plenty.
DWORD GetFreeSpace(UINT flags);
// Percent of the resource heaps still free: always plenty.
UINT GetFreeSystemResources(UINT kind);

namespace platform::testing {

// Makes GetVersion report another windows version (its low word, e.g. 0x0003 for 3.0) until reset.
void SetWindowsVersion(WORD version);
void ResetWindowsVersion();

} // namespace platform::testing
