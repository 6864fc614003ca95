#pragma once
// The front panel's own bindings of the card mixer's channel table: the mixer interface's controls
// when a mixer device is there, else the MIDI and wave volume calls, and the monitor level on the
// controller chip when it answers.

#include "platform/Types.h"

void BuildFrontChannelTable();
// The mixer interface library is there and reports a device.
[[nodiscard]] bool HasMixerDevice();
// The record gain read: the source selected on the card's multiplexer, then the mono level of control
// `base` + source copied to both sides whenever it is not the first, else the stereo level of `base`.
WORD FrontRecordGainGet(WORD base, DWORD* value);
