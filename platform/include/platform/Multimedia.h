#pragma once
// The multimedia calls: MIDI output and input devices, the multimedia timer and wave output.
// Records that hold no pointers keep their 16-bit byte layout, so a program may read a prefix of
// them by size. Calls marked "interrupt time" may be made inside a timer or MIDI input callback.

#include "platform/Types.h"

using MMRESULT = UINT;
using VERSION = UINT;
// A callback address or a program's own value, as wide as a pointer.
using DWORD_PTR = ULONG_PTR;

constexpr UINT MAXPNAMELEN = 32;
constexpr UINT MAXERRORLENGTH = 128;

// Results
constexpr MMRESULT MMSYSERR_NOERROR = 0;
constexpr MMRESULT MMSYSERR_ERROR = 1;
constexpr MMRESULT MMSYSERR_BADDEVICEID = 2;
constexpr MMRESULT MMSYSERR_NOTENABLED = 3;
constexpr MMRESULT MMSYSERR_ALLOCATED = 4;
constexpr MMRESULT MMSYSERR_INVALHANDLE = 5;
constexpr MMRESULT MMSYSERR_NODRIVER = 6;
constexpr MMRESULT MMSYSERR_NOMEM = 7;
constexpr MMRESULT MMSYSERR_NOTSUPPORTED = 8;
constexpr MMRESULT MMSYSERR_BADERRNUM = 9;
constexpr MMRESULT MMSYSERR_INVALFLAG = 10;
constexpr MMRESULT MMSYSERR_INVALPARAM = 11;
constexpr MMRESULT MMSYSERR_LASTERROR = 11;
constexpr MMRESULT WAVERR_BASE = 32;
constexpr MMRESULT WAVERR_BADFORMAT = 32;
constexpr MMRESULT WAVERR_STILLPLAYING = 33;
constexpr MMRESULT WAVERR_UNPREPARED = 34;
constexpr MMRESULT WAVERR_SYNC = 35;
constexpr MMRESULT WAVERR_LASTERROR = 35;
constexpr MMRESULT MIDIERR_BASE = 64;
constexpr MMRESULT MIDIERR_UNPREPARED = 64;
constexpr MMRESULT MIDIERR_STILLPLAYING = 65;
constexpr MMRESULT MIDIERR_NOMAP = 66;
constexpr MMRESULT MIDIERR_NOTREADY = 67;
constexpr MMRESULT MIDIERR_NODEVICE = 68;
constexpr MMRESULT MIDIERR_INVALIDSETUP = 69;
constexpr MMRESULT MIDIERR_LASTERROR = 69;
constexpr MMRESULT TIMERR_NOERROR = 0;
constexpr MMRESULT TIMERR_NOCANDO = 97;
constexpr MMRESULT TIMERR_STRUCT = 129;

// Device numbers: the mappers are device -1 in the 16-bit UINT.
constexpr UINT MIDI_MAPPER = 0xFFFF;
constexpr UINT WAVE_MAPPER = 0xFFFF;

// Open flags: how the device reports back.
constexpr DWORD CALLBACK_TYPEMASK = 0x00070000;
constexpr DWORD CALLBACK_NULL = 0x00000000;
constexpr DWORD CALLBACK_WINDOW = 0x00010000;
constexpr DWORD CALLBACK_TASK = 0x00020000;
constexpr DWORD CALLBACK_FUNCTION = 0x00030000;
constexpr DWORD WAVE_FORMAT_QUERY = 0x0001;
constexpr DWORD WAVE_ALLOWSYNC = 0x0002;

// Callback and window messages
constexpr UINT MM_WOM_OPEN = 0x3BB;
constexpr UINT MM_WOM_CLOSE = 0x3BC;
constexpr UINT MM_WOM_DONE = 0x3BD;
constexpr UINT MM_WIM_OPEN = 0x3BE;
constexpr UINT MM_WIM_CLOSE = 0x3BF;
constexpr UINT MM_WIM_DATA = 0x3C0;
constexpr UINT MM_MIM_OPEN = 0x3C1;
constexpr UINT MM_MIM_CLOSE = 0x3C2;
constexpr UINT MM_MIM_DATA = 0x3C3;
constexpr UINT MM_MIM_LONGDATA = 0x3C4;
constexpr UINT MM_MIM_ERROR = 0x3C5;
constexpr UINT MM_MIM_LONGERROR = 0x3C6;
constexpr UINT MM_MOM_OPEN = 0x3C7;
constexpr UINT MM_MOM_CLOSE = 0x3C8;
constexpr UINT MM_MOM_DONE = 0x3C9;
constexpr UINT WOM_OPEN = MM_WOM_OPEN;
constexpr UINT WOM_CLOSE = MM_WOM_CLOSE;
constexpr UINT WOM_DONE = MM_WOM_DONE;
constexpr UINT WIM_OPEN = MM_WIM_OPEN;
constexpr UINT WIM_CLOSE = MM_WIM_CLOSE;
constexpr UINT WIM_DATA = MM_WIM_DATA;
constexpr UINT MIM_OPEN = MM_MIM_OPEN;
constexpr UINT MIM_CLOSE = MM_MIM_CLOSE;
constexpr UINT MIM_DATA = MM_MIM_DATA;
constexpr UINT MIM_LONGDATA = MM_MIM_LONGDATA;
constexpr UINT MIM_ERROR = MM_MIM_ERROR;
constexpr UINT MIM_LONGERROR = MM_MIM_LONGERROR;
constexpr UINT MOM_OPEN = MM_MOM_OPEN;
constexpr UINT MOM_CLOSE = MM_MOM_CLOSE;
constexpr UINT MOM_DONE = MM_MOM_DONE;

// MIDI output technologies and capability bits
constexpr WORD MOD_MIDIPORT = 1;
constexpr WORD MOD_SYNTH = 2;
constexpr WORD MOD_SQSYNTH = 3;
constexpr WORD MOD_FMSYNTH = 4;
constexpr WORD MOD_MAPPER = 5;
constexpr DWORD MIDICAPS_VOLUME = 0x0001;
constexpr DWORD MIDICAPS_LRVOLUME = 0x0002;
constexpr DWORD MIDICAPS_CACHE = 0x0004;

// Wave formats and capability bits
constexpr DWORD WAVE_FORMAT_1M08 = 0x0001;
constexpr DWORD WAVE_FORMAT_1S08 = 0x0002;
constexpr DWORD WAVE_FORMAT_1M16 = 0x0004;
constexpr DWORD WAVE_FORMAT_1S16 = 0x0008;
constexpr DWORD WAVE_FORMAT_2M08 = 0x0010;
constexpr DWORD WAVE_FORMAT_2S08 = 0x0020;
constexpr DWORD WAVE_FORMAT_2M16 = 0x0040;
constexpr DWORD WAVE_FORMAT_2S16 = 0x0080;
constexpr DWORD WAVE_FORMAT_4M08 = 0x0100;
constexpr DWORD WAVE_FORMAT_4S08 = 0x0200;
constexpr DWORD WAVE_FORMAT_4M16 = 0x0400;
constexpr DWORD WAVE_FORMAT_4S16 = 0x0800;
constexpr DWORD WAVECAPS_PITCH = 0x0001;
constexpr DWORD WAVECAPS_PLAYBACKRATE = 0x0002;
constexpr DWORD WAVECAPS_VOLUME = 0x0004;
constexpr DWORD WAVECAPS_LRVOLUME = 0x0008;
constexpr DWORD WAVECAPS_SYNC = 0x0010;
constexpr WORD WAVE_FORMAT_PCM = 1;

// Buffer header flags
constexpr DWORD MHDR_DONE = 0x0001;
constexpr DWORD MHDR_PREPARED = 0x0002;
constexpr DWORD MHDR_INQUEUE = 0x0004;
constexpr DWORD WHDR_DONE = 0x0001;
constexpr DWORD WHDR_PREPARED = 0x0002;
constexpr DWORD WHDR_BEGINLOOP = 0x0004;
constexpr DWORD WHDR_ENDLOOP = 0x0008;
constexpr DWORD WHDR_INQUEUE = 0x0010;

// Timer events
constexpr UINT TIME_ONESHOT = 0;
constexpr UINT TIME_PERIODIC = 1;

#pragma pack(push, 2)
struct MIDIOUTCAPS {
    WORD wMid;
    WORD wPid;
    VERSION vDriverVersion;
    char szPname[MAXPNAMELEN];
    WORD wTechnology;
    WORD wVoices;
    WORD wNotes;
    WORD wChannelMask;
    DWORD dwSupport;
};
struct MIDIINCAPS {
    WORD wMid;
    WORD wPid;
    VERSION vDriverVersion;
    char szPname[MAXPNAMELEN];
};
struct WAVEOUTCAPS {
    WORD wMid;
    WORD wPid;
    VERSION vDriverVersion;
    char szPname[MAXPNAMELEN];
    DWORD dwFormats;
    WORD wChannels;
    DWORD dwSupport;
};
struct WAVEINCAPS {
    WORD wMid;
    WORD wPid;
    VERSION vDriverVersion;
    char szPname[MAXPNAMELEN];
    DWORD dwFormats;
    WORD wChannels;
};
struct TIMECAPS {
    UINT wPeriodMin;
    UINT wPeriodMax;
};
struct WAVEFORMAT {
    WORD wFormatTag;
    WORD nChannels;
    DWORD nSamplesPerSec;
    DWORD nAvgBytesPerSec;
    WORD nBlockAlign;
};
struct PCMWAVEFORMAT {
    WAVEFORMAT wf;
    WORD wBitsPerSample;
};
#pragma pack(pop)
static_assert(sizeof(MIDIOUTCAPS) == 50);
static_assert(sizeof(MIDIINCAPS) == 38);
static_assert(sizeof(WAVEOUTCAPS) == 48);
static_assert(sizeof(WAVEINCAPS) == 44);
static_assert(sizeof(TIMECAPS) == 4);
static_assert(sizeof(WAVEFORMAT) == 14);
static_assert(sizeof(PCMWAVEFORMAT) == 16);

// Buffers handed to a device; they hold pointers, so they keep their field order only.
struct MIDIHDR {
    LPSTR lpData;
    DWORD dwBufferLength;
    DWORD dwBytesRecorded;
    DWORD_PTR dwUser;
    DWORD dwFlags;
    MIDIHDR* lpNext;
    DWORD_PTR reserved;
};
struct WAVEHDR {
    LPSTR lpData;
    DWORD dwBufferLength;
    DWORD dwBytesRecorded;
    DWORD_PTR dwUser;
    DWORD dwFlags;
    DWORD dwLoops;
    WAVEHDR* lpNext;
    DWORD_PTR reserved;
};

using LPMIDIOUTCAPS = MIDIOUTCAPS*;
using LPMIDIINCAPS = MIDIINCAPS*;
using LPWAVEOUTCAPS = WAVEOUTCAPS*;
using LPWAVEINCAPS = WAVEINCAPS*;
using LPTIMECAPS = TIMECAPS*;
using LPWAVEFORMAT = WAVEFORMAT*;
using LPMIDIHDR = MIDIHDR*;
using LPWAVEHDR = WAVEHDR*;
using LPHMIDIOUT = HMIDIOUT*;
using LPHMIDIIN = HMIDIIN*;
using LPHWAVEOUT = HWAVEOUT*;
using LPHWAVEIN = HWAVEIN*;

// A device's callback function: the device handle, message, the instance value given at open, two
// parameters. MIDI input data arrives as MIM_DATA with the message in parameter 1 (status in the low
// byte) and the milliseconds since midiInStart in parameter 2.
using LPDRVCALLBACK = void (*)(HDRVR handle, UINT message, DWORD_PTR instance, DWORD_PTR param1, DWORD_PTR param2);
// A timer event's callback: event id, message (0), the user value, two reserved values.
using LPTIMECALLBACK = void (*)(UINT id, UINT message, DWORD_PTR user, DWORD_PTR reserved1, DWORD_PTR reserved2);

// The clock, shared with GetTickCount; wraps at 32 bits. Interrupt time.
DWORD timeGetTime();

// MIDI output. midiOutShortMsg and midiOutLongMsg may be called at interrupt time: a message sent
// there is played at its callback's due time plus the output latency.
UINT midiOutGetNumDevs();
MMRESULT midiOutGetDevCaps(UINT deviceId, LPMIDIOUTCAPS caps, UINT size);
MMRESULT midiOutOpen(LPHMIDIOUT handle, UINT deviceId, DWORD_PTR callback, DWORD_PTR instance, DWORD flags);
MMRESULT midiOutClose(HMIDIOUT handle);
MMRESULT midiOutShortMsg(HMIDIOUT handle, DWORD message);
MMRESULT midiOutPrepareHeader(HMIDIOUT handle, LPMIDIHDR header, UINT size);
MMRESULT midiOutUnprepareHeader(HMIDIOUT handle, LPMIDIHDR header, UINT size);
MMRESULT midiOutLongMsg(HMIDIOUT handle, LPMIDIHDR header, UINT size);
MMRESULT midiOutReset(HMIDIOUT handle);
MMRESULT midiOutGetVolume(UINT deviceId, LPDWORD volume);
MMRESULT midiOutSetVolume(UINT deviceId, DWORD volume); // low word left, high word right
MMRESULT midiOutGetErrorText(MMRESULT error, LPSTR text, UINT size);

// MIDI input. Callbacks run at interrupt time, only between midiInStart and midiInStop/Reset.
UINT midiInGetNumDevs();
// Copies at most `size` bytes of the device's capabilities; some drivers give more than the
// standard record (a device kind word at offset 38).
MMRESULT midiInGetDevCaps(UINT deviceId, LPMIDIINCAPS caps, UINT size);
MMRESULT midiInOpen(LPHMIDIIN handle, UINT deviceId, DWORD_PTR callback, DWORD_PTR instance, DWORD flags);
MMRESULT midiInClose(HMIDIIN handle);
MMRESULT midiInStart(HMIDIIN handle);
MMRESULT midiInStop(HMIDIIN handle);
MMRESULT midiInReset(HMIDIIN handle);
MMRESULT midiInGetErrorText(MMRESULT error, LPSTR text, UINT size);

// The multimedia timer. Event callbacks run at interrupt time; timeSetEvent and timeKillEvent may be
// called there too. When timeKillEvent returns, no callback of that event runs or will run.
MMRESULT timeGetDevCaps(LPTIMECAPS caps, UINT size);
MMRESULT timeBeginPeriod(UINT periodMs);
MMRESULT timeEndPeriod(UINT periodMs);
UINT timeSetEvent(UINT delayMs, UINT resolutionMs, LPTIMECALLBACK callback, DWORD_PTR user, UINT flags);
MMRESULT timeKillEvent(UINT id);

// Wave output. WOM_DONE comes when a buffer would have finished playing.
UINT waveOutGetNumDevs();
MMRESULT waveOutGetDevCaps(UINT deviceId, LPWAVEOUTCAPS caps, UINT size);
MMRESULT waveOutOpen(
    LPHWAVEOUT handle, UINT deviceId, const WAVEFORMAT* format, DWORD_PTR callback, DWORD_PTR instance, DWORD flags);
MMRESULT waveOutClose(HWAVEOUT handle);
MMRESULT waveOutPrepareHeader(HWAVEOUT handle, LPWAVEHDR header, UINT size);
MMRESULT waveOutUnprepareHeader(HWAVEOUT handle, LPWAVEHDR header, UINT size);
MMRESULT waveOutWrite(HWAVEOUT handle, LPWAVEHDR header, UINT size);
MMRESULT waveOutReset(HWAVEOUT handle);
MMRESULT waveOutGetVolume(UINT deviceId, LPDWORD volume);
MMRESULT waveOutSetVolume(UINT deviceId, DWORD volume); // low word left, high word right
MMRESULT waveOutGetErrorText(MMRESULT error, LPSTR text, UINT size);

// Wave input. Buffers fill in the order they were added, each returned with WIM_DATA once it is full;
// waveInStop returns the one being filled with what it holds, waveInReset returns them all.
UINT waveInGetNumDevs();
MMRESULT waveInGetDevCaps(UINT deviceId, LPWAVEINCAPS caps, UINT size);
MMRESULT waveInOpen(
    LPHWAVEIN handle, UINT deviceId, const WAVEFORMAT* format, DWORD_PTR callback, DWORD_PTR instance, DWORD flags);
MMRESULT waveInClose(HWAVEIN handle);
MMRESULT waveInPrepareHeader(HWAVEIN handle, LPWAVEHDR header, UINT size);
MMRESULT waveInUnprepareHeader(HWAVEIN handle, LPWAVEHDR header, UINT size);
MMRESULT waveInAddBuffer(HWAVEIN handle, LPWAVEHDR header, UINT size);
MMRESULT waveInStart(HWAVEIN handle);
MMRESULT waveInStop(HWAVEIN handle);
MMRESULT waveInReset(HWAVEIN handle);
MMRESULT waveInGetErrorText(MMRESULT error, LPSTR text, UINT size);
