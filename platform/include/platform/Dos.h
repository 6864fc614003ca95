#pragma once
// Conventional (DOS) memory and the way down to real-mode services: a block from GlobalDosAlloc has
// a protected-mode selector and a real-mode segment on the same bytes; software interrupts reach
// the services behind them, of which the CD-ROM extensions (INT 2Fh, AX = 15xxh) are answered.
//
// Task code only.

#include "platform/Types.h"

#include <cstddef>

// DPMI function 0300h's register structure, byte for byte as the host reads it.
#pragma pack(push, 1)
struct RealModeCallStructure {
    DWORD edi;
    DWORD esi;
    DWORD ebp;
    DWORD reserved;
    DWORD ebx;
    DWORD edx;
    DWORD ecx;
    DWORD eax;
    WORD flags;
    WORD es;
    WORD ds;
    WORD fs;
    WORD gs;
    WORD ip;
    WORD cs;
    WORD sp;
    WORD ss;
};
#pragma pack(pop)
static_assert(sizeof(RealModeCallStructure) == 50);
static_assert(offsetof(RealModeCallStructure, flags) == 32);

// The registers of a software interrupt issued from protected mode.
struct DosRegisters {
    WORD ax = 0;
    WORD bx = 0;
    WORD cx = 0;
    WORD dx = 0;
    WORD si = 0;
    WORD di = 0;
    WORD es = 0;
    WORD flags = 0;
};

// The carry flag, set by a service that failed.
inline constexpr WORD kCarryFlag = 0x0001;

// A block of conventional memory below 1 MB: the low word is its selector, the high word its
// real-mode segment (offset 0 in both). 0 when there is no such memory. Each call is one attempt of
// platform::ShouldFailAllocation.
DWORD GlobalDosAlloc(DWORD bytes);
// 0 when freed, the selector back when it is not one of GlobalDosAlloc's.
UINT GlobalDosFree(UINT selector);

// The far pointer selector:offset of a block from GlobalDosAlloc; NULL outside every such block.
LPVOID MAKELP(WORD selector, WORD offset);

// INT 31h, AX = 0300h: runs real-mode interrupt `interruptNumber` with the registers of `regs` and
// writes the registers back. `flags` (BH) must be 0; `stackWords` (CX) words of the caller's stack
// would be copied, and none are here. FALSE (the carry flag) when the call itself was refused.
BOOL DpmiSimulateRealModeInterrupt(BYTE interruptNumber, BYTE flags, WORD stackWords, RealModeCallStructure* regs);

// A software interrupt from protected mode with registers only (no pointer is translated).
void DosInterrupt(BYTE interruptNumber, DosRegisters& regs);
