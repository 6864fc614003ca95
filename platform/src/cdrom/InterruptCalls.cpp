// The ways down to real-mode services: DPMI's simulated real-mode interrupt and a plain software
// interrupt. Only INT 2Fh has a service behind it here.

#include "cdrom/Mscdex.h"
#include "platform/Dos.h"

namespace {

constexpr BYTE kMultiplexInterrupt = 0x2F;

} // namespace

BOOL DpmiSimulateRealModeInterrupt(BYTE interruptNumber, BYTE flags, WORD stackWords, RealModeCallStructure* regs)
{
    // Copying stack words would need a real-mode stack, which nothing here has.
    if (!regs || flags != 0 || stackWords != 0)
        return FALSE;
    if (interruptNumber == kMultiplexInterrupt)
        platform::cdrom::Mscdex::Get().Interrupt(*regs, true);
    return TRUE;
}

void DosInterrupt(BYTE interruptNumber, DosRegisters& regs)
{
    if (interruptNumber != kMultiplexInterrupt)
        return;
    RealModeCallStructure real {};
    real.eax = regs.ax;
    real.ebx = regs.bx;
    real.ecx = regs.cx;
    real.edx = regs.dx;
    real.esi = regs.si;
    real.edi = regs.di;
    real.es = regs.es;
    real.flags = regs.flags;
    platform::cdrom::Mscdex::Get().Interrupt(real, false);
    regs.ax = static_cast<WORD>(real.eax);
    regs.bx = static_cast<WORD>(real.ebx);
    regs.cx = static_cast<WORD>(real.ecx);
    regs.dx = static_cast<WORD>(real.edx);
    regs.flags = real.flags;
}
