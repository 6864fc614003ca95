// Port input and output, and the interrupt mask: the sound controller chip answers its own ports,
// the speaker's side every other.

#include "card/ControllerChip.h"
#include "mm/MmSystem.h"
#include "platform/Ports.h"

using platform::card::ControllerChip;
using platform::mm::MmSystem;

int inp(unsigned port)
{
    ControllerChip& chip = ControllerChip::Get();
    if (chip.Claims(port))
        return chip.In(port);
    return MmSystem::Get().Speaker().In(port);
}

int outp(unsigned port, int value)
{
    ControllerChip& chip = ControllerChip::Get();
    if (chip.Claims(port))
        chip.Out(port, value);
    else
        MmSystem::Get().Speaker().Out(port, value);
    return value;
}

// Masking changes nothing here; the chip notes it, as its accesses must happen masked.
void _disable()
{
    ControllerChip::Get().SetMasked(true);
}

void _enable()
{
    ControllerChip::Get().SetMasked(false);
}
