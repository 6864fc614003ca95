#pragma once
// Opening and closing the MIDI devices and the multimedia timer on behalf of the engine: one input
// chosen by name from the settings (or the first that opens), the MIDI Mapper as the only output
// port, and the periodic timer that drives the engine's clock. The handle tables and device flags
// live in the engine's shared block.
//
// Window code only.

#include "platform/Types.h"

#include <cstdint>

class ThruConfig;

// OpenDevices flags
inline constexpr uint16_t OD_MIDIIN = 0x0001; // (re)open the input; only when the output is open afterwards
inline constexpr uint16_t OD_MIDIOUT = 0x0002; // (re)open the output ports and the timer
inline constexpr uint16_t OD_REPORT_IN = 0x0010; // return the input's failure bits
inline constexpr uint16_t OD_REPORT_OUT = 0x0020; // return the output's failure bits
inline constexpr uint16_t OD_QUIET_IN = 0x0100; // no message boxes for input failures
inline constexpr uint16_t OD_QUIET_OUT = 0x0200; // no message boxes for output failures

// OpenDevices results
inline constexpr uint16_t ODR_NO_INPUT = 0x0001; // no input device could be opened, or there is none
inline constexpr uint16_t ODR_INPUT_NONE = 0x0002; // the MidiIn setting is "none", or no device was chosen
inline constexpr uint16_t ODR_INPUT_FAILED = 0x0004; // the chosen input could not be opened
inline constexpr uint16_t ODR_NO_OUTPUT = 0x0010; // no MIDI output device is installed
inline constexpr uint16_t ODR_PORT_FAILED = 0x0040; // an output port could not be opened
inline constexpr uint16_t ODR_NO_MAPPER = 0x0100; // the MIDI Mapper does not answer
inline constexpr uint16_t ODR_BUSY = 0x0200; // devices are being opened or closed already

inline constexpr UINT IDS_ERROR = 11328;
inline constexpr UINT IDS_NO_MIDI_IN_DEVICES = 11376;
inline constexpr UINT IDS_NO_MIDI_OUT_DEVICES = 11377;
inline constexpr UINT IDS_MIDI_IN_NOT_FOUND = 11378;
inline constexpr UINT IDS_NO_MAPPER = 11379;

// The manufacturer whose input drivers tell in a word after the standard capabilities what kind of
// port a device is: only kinds 0 and 1 are real MIDI inputs that the scan may choose.
inline constexpr WORD kKindReportingManufacturer = 2;

// A playing transport is paused around the (re)opening and started again afterwards. Failures come
// back as ODR_ bits, for the parts the report flags ask for.
[[nodiscard]] uint16_t OpenDevices(uint16_t flags);
// Closes the input, then the output.
void CloseDevices();
// The main window's answer to an input error the engine posted (MM_MIM_ERROR, MM_MIM_LONGERROR):
// restarts that input and lets the engine's input handler run again.
void RestartMidiIn(UINT message, WPARAM inputIndex);
// Ends every note the thru echo holds, with the thru disabled meanwhile.
void FlushThruNotes(ThruConfig& thru);
// Keeps the engine resident while devices are open. Nothing can page it out here, so there is
// nothing to do; the calls mark where a platform that can would pin it.
void LockEngine(bool on);

// The input device whose name, without trailing blanks, is exactly `name`.
[[nodiscard]] BOOL FindMidiInDevice(UINT& deviceId, LPCSTR name);
