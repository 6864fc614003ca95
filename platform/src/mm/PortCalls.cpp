// Port input and output, and the interrupt mask.

#include "mm/MmSystem.h"
#include "platform/Ports.h"

using platform::mm::MmSystem;

int inp(unsigned port)
{
    return MmSystem::Get().Speaker().In(port);
}

int outp(unsigned port, int value)
{
    MmSystem::Get().Speaker().Out(port, value);
    return value;
}

void _disable()
{
}

void _enable()
{
}
