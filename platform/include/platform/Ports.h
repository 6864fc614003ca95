#pragma once
// Port input and output for the hardware the programs program directly: the PC speaker through
// timer channel 2 (0x43 mode, 0x42 divisor low then high byte) gated by bits 0 and 1 of 0x61, and
// the sound card's controller chip and codec (SoundController.h). Other ports read as 0xFF and
// ignore writes. Interrupt time.

#include "platform/Types.h"

int inp(unsigned port);
int outp(unsigned port, int value); // returns the value written

// Interrupts never overlap task code here (they take the CPU between switch points), so masking
// them has nothing to do.
void _disable();
void _enable();
