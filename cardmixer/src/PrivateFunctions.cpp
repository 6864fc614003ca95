// Channel functions over the private messages of the 15/25 family, the Aztech family, card 45 with
// its mwave.ini and card 33.

#include "cardmixer/CardTable.h"
#include "cardmixer/ChannelFunctions.h"
#include "platform/Mixer.h"
#include "platform/Profile.h"

#include <cstdio>

namespace cardmixer::fn {

namespace {

constexpr DWORD kOn = 0xFFFF;

// The driver writes its answer through this pointer, so the DWORD must live until the message
// returns.
DWORD_PTR Far(DWORD* value) { return reinterpret_cast<DWORD_PTR>(value); }
WORD Private(UINT message, DWORD_PTR p1, DWORD_PTR p2)
{
    // The getters take 0 as success and leave the caller's value alone otherwise, apart from those
    // that pass its pointer straight to the driver.
    return static_cast<WORD>(auxOutMessage(State.privateDevice, message, p1, p2));
}

// Reads a mask through a message whose first parameter is the far pointer.
WORD ReadMask(UINT message, DWORD& mask, DWORD_PTR p2 = 0)
{
    // Cleared first, so a driver that fills in less than the whole DWORD leaves the remaining bits
    // 0.
    mask = 0;
    return Private(message, Far(&mask), p2);
}

// Each pair uses two neighbouring bits, left above right: shift 4 gives 0x20 and 0x10. The
// channels are sent as separate messages because one may be set while the other is cleared. The
// result is that of the right channel.
WORD BitPairSet(UINT setMessage, UINT clearMessage, WORD shift, DWORD value, bool output)
{
    DWORD left = DWORD(2) << shift;
    DWORD right = DWORD(1) << shift;
    DWORD scratch = 0;
    // The output messages get a pointer to a scratch DWORD as second parameter, the input messages
    // get 0.
    DWORD_PTR second = output ? Far(&scratch) : 0;
    Private(LOWORD(value) ? setMessage : clearMessage, left, second);
    return Private(HIWORD(value) ? setMessage : clearMessage, right, second);
}

// With shift 4 and a mask of 0x10, only the right bit is set and the value becomes 0xFFFF0000.
WORD BitPairGet(UINT readMessage, WORD shift, DWORD* value)
{
    DWORD mask = 0;
    WORD result = ReadMask(readMessage, mask);
    if (result == 0)
        *value = MAKELONG((mask & (DWORD(2) << shift)) ? kOn : 0, (mask & (DWORD(1) << shift)) ? kOn : 0);
    return result;
}

} // namespace

// The value, or the pointer for the read, goes in the first parameter and the line in the second.
WORD TonePairSet(WORD line, DWORD value) { return Private(0x4003, value, line); }
WORD TonePairGet(WORD line, DWORD* value) { return Private(0x4002, Far(value), line); }
// Inputs set bits with 0x4005, clear them with 0x4006 and read them with 0x4004; outputs use
// 0x4008, 0x4009 and 0x4007 the same way.
WORD InputBitsSet(WORD shift, DWORD value) { return BitPairSet(0x4005, 0x4006, shift, value, false); }
WORD InputBitsGet(WORD shift, DWORD* value) { return BitPairGet(0x4004, shift, value); }
WORD OutputBitsSet(WORD shift, DWORD value) { return BitPairSet(0x4008, 0x4009, shift, value, true); }
WORD OutputBitsGet(WORD shift, DWORD* value) { return BitPairGet(0x4007, shift, value); }

WORD ExclusiveInputSet(WORD shift, DWORD value)
{
    // Switching off sends nothing, because an exclusive input gives way when another one is
    // chosen.
    if (LOWORD(value) == 0)
        return 0;
    // Both channels of the input move together: shift 2 gives 0xC.
    DWORD mask = DWORD(3) << shift;
    return Private(0x4005, mask, mask);
}
WORD ExclusiveInputGet(WORD shift, DWORD* value)
{
    DWORD mask = 0;
    WORD result = ReadMask(0x4004, mask);
    // Either of the two bits is enough to report the input as on.
    if (result == 0)
        *value = (mask & (DWORD(3) << shift)) ? kOn : 0;
    return result;
}

WORD PrivateValueSet(WORD line, DWORD value) { return Private(0x400A, value, line); }
WORD PrivateValueGet(WORD line, DWORD* value) { return Private(0x400B, Far(value), line); }
WORD PrivateSwitchSet(WORD line, DWORD value) { return Private(0x400A, LOWORD(value) ? 1 : 0, line); }
WORD PrivateSwitchGet(WORD line, DWORD* value)
{
    // Read into a local so that the caller's value changes only on success.
    DWORD answer = 0;
    WORD result = Private(0x400B, Far(&answer), line);
    if (result == 0)
        *value = LOWORD(answer) ? kOn : 0;
    return result;
}

namespace {
// These cards reach the gain as item 8 of the messages that also carry the source mask; the others
// have a message pair for it.
bool GainThroughItems() { return CardType == 18 || CardType == 37 || CardType == 43 || CardType == 44 || CardType == 59; }
} // namespace

WORD AztechGainSet(WORD, DWORD value)
{
    return GainThroughItems() ? Private(0x4082, 8, value) : Private(0x4811, value, 0);
}
WORD AztechGainGet(WORD, DWORD* value)
{
    return GainThroughItems() ? Private(0x4081, 8, Far(value)) : Private(0x4810, Far(value), 0);
}

// Multiplying by 0x10001 repeats the bits in both words, so 0x0004 becomes 0x00040004.
WORD AztechMaskSet(WORD bits, DWORD value)
{
    DWORD mask;
    if (CardType == 34) {
        // Card 34 can have several sources on, so the present mask is read and just these bits
        // change. On the other cards the new mask replaces the old one: choosing a source drops
        // the rest, and switching off clears them all.
        mask = 0;
        Private(0x4081, 1, Far(&mask));
        DWORD both = bits * DWORD(0x10001);
        mask = LOWORD(value) ? (mask | both) : (mask & ~both);
    } else {
        mask = LOWORD(value) ? bits * DWORD(0x10001) : 0;
    }
    WORD result = Private(0x4082, 1, mask);
    // Follows the write, so the gain group reads the state that belongs to the new sources.
    RefreshRemembered(State.recordGainStereoGroup);
    return result;
}
WORD AztechMaskGet(WORD bits, DWORD* value)
{
    DWORD mask = 0;
    WORD result = Private(0x4081, 1, Far(&mask));
    // The low word is enough, since AztechMaskSet writes the same bits to both.
    if (result == 0)
        *value = (bits & LOWORD(mask)) ? kOn : 0;
    return result;
}

WORD MwaveGainSet(WORD, DWORD value) { return Private(0x4011, value, 0); }
// The pointer is passed in both parameters, unlike the other reads here.
WORD MwaveGainGet(WORD, DWORD* value) { return Private(0x4006, Far(value), Far(value)); }

namespace {

constexpr const char* kMwaveIni = "mwave.ini";
constexpr const char* kMwaveSection = "PCMWAVE";

// Writes the source as a single digit, so it must lie between 0 and 9; source 3 is stored as "3".
void WriteSource(const char* key, WORD source)
{
    char text[2] = { static_cast<char>('0' + source), 0 };
    WritePrivateProfileString(kMwaveSection, key, text, kMwaveIni);
}

// A missing key or file reads as 0, so source 0 then shows as the selected one.
WORD ReadSource(const char* key, WORD source, DWORD* value)
{
    *value = GetPrivateProfileInt(kMwaveSection, key, 0, kMwaveIni) == source ? kOn : 0;
    return 0;
}

} // namespace

WORD MwaveRecInSet(WORD source, DWORD value)
{
    // The key names one source, so switching off writes nothing and the choice lasts until another
    // source is switched on.
    if (LOWORD(value))
        WriteSource("RECIN", source);
    return 0;
}
WORD MwaveRecInGet(WORD source, DWORD* value) { return ReadSource("RECIN", source, value); }
WORD MwaveLineInSet(WORD source, DWORD value)
{
    if (LOWORD(value) == 0)
        return 0;
    // The key is written before the two messages go out, the first with 0 and the second with 1.
    // Only the second one's result is returned.
    WriteSource("auxlinein", source);
    Private(0x4001, 0, 0);
    return Private(0x4001, 1, 0);
}
WORD MwaveLineInGet(WORD source, DWORD* value) { return ReadSource("auxlinein", source, value); }

namespace {
// The channel's parameter is its set message, and this finds the message that reads the same level
// back. A new set message needs its own case, or it is read with 0x4010.
UINT Card33GetMessage(WORD setMessage)
{
    switch (setMessage) {
    case 0x4000:
        return 0x4001;
    case 0x4005:
        return 0x4004;
    default:
        return 0x4010;
    }
}
} // namespace

// Card 33 is addressed as device 0, not through State.privateDevice.
WORD Card33LevelSet(WORD setMessage, DWORD value) { return static_cast<WORD>(auxOutMessage(0, setMessage, value, 0)); }
WORD Card33LevelGet(WORD setMessage, DWORD* value)
{
    return static_cast<WORD>(auxOutMessage(0, Card33GetMessage(setMessage), Far(value), 0));
}
// The value is ignored: any call selects the input, as one input is active at a time.
WORD Card33InputSet(WORD input, DWORD) { return static_cast<WORD>(auxOutMessage(0, 0x4012, input, 0)); }
WORD Card33InputGet(WORD input, DWORD* value)
{
    DWORD answer = 0;
    WORD result = static_cast<WORD>(auxOutMessage(0, 0x4013, Far(&answer), 0));
    // The driver answers with the number of the active input, so each switch compares it with its
    // own.
    if (result == 0)
        *value = LOWORD(answer) == input ? kOn : 0;
    return result;
}

} // namespace cardmixer::fn
