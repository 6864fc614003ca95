#pragma once
// The kernel's and user's string calls: formatting with 16-bit argument widths, the lstr family,
// and the character-set calls over the ANSI (Windows-1252) and OEM (code page 437) sets.
//
// Every call here works on memory the caller hands in and touches nothing else, so interrupt-time
// code may make any of them.

#include "platform/Types.h"

#include <cstdarg>

// The most a formatting call writes, the terminating NUL included; longer output is cut short.
inline constexpr int kMaxFormattedChars = 1024;

// Formats as the programs' format strings expect: %d %i %u %x %X %c take an int and use its low
// 16 bits (%d and %i signed); %ld %li %lu %lx %lX take a 32-bit value, so pass LONG or DWORD
// there, never a 64-bit long; %s takes a const char* ("(null)" for a null pointer). Flags '-',
// '0', '#', a width and a precision (at most this many characters of a string, at least this many
// digits of a number). A conversion character it does not know is copied as it stands.
// Returns the number of characters written, without the NUL; a null buffer gets nothing and gives 0,
// a null format gives an empty string.
int wsprintf(LPSTR buffer, LPCSTR format, ...);
int wvsprintf(LPSTR buffer, LPCSTR format, va_list arguments);

// The lstr calls take null pointers without harm: a null string counts as empty, and a copy from or
// to null writes nothing and returns null.
LPSTR lstrcpy(LPSTR destination, LPCSTR source);
// Copies at most maxLength - 1 characters and always terminates (nothing is written for a
// maxLength below 1).
LPSTR lstrcpyn(LPSTR destination, LPCSTR source, int maxLength);
LPSTR lstrcat(LPSTR destination, LPCSTR source);
int lstrlen(LPCSTR text);
// Both compare byte by byte as unsigned characters and return -1, 0 or 1; lstrcmpi folds each
// character through AnsiLower first.
int lstrcmp(LPCSTR first, LPCSTR second);
int lstrcmpi(LPCSTR first, LPCSTR second);

// Converts the string in place and returns it. A pointer whose value fits in 16 bits is not a
// string but one character in its low byte: the converted character comes back the same way.
LPSTR AnsiUpper(LPSTR text);
LPSTR AnsiLower(LPSTR text);
// Converts exactly length bytes in place (NULs included); returns length. A length of 0 converts
// nothing.
UINT AnsiUpperBuff(LPSTR buffer, UINT length);
UINT AnsiLowerBuff(LPSTR buffer, UINT length);

// The ANSI set has one byte per character: the next character, staying on the terminating NUL;
// and the previous one, never going before start.
LPSTR AnsiNext(LPCSTR current);
LPSTR AnsiPrev(LPCSTR start, LPCSTR current);

// Between the ANSI and OEM sets; source and destination may be the same buffer. A character the
// other set lacks becomes a close one (an unaccented letter, a plain line for a box-drawing
// piece) or '?'. The string forms stop after the NUL; the buffer forms convert exactly length
// bytes (a length of 0 converts nothing).
void AnsiToOem(LPCSTR ansi, LPSTR oem);
void OemToAnsi(LPCSTR oem, LPSTR ansi);
void AnsiToOemBuff(LPCSTR ansi, LPSTR oem, UINT length);
void OemToAnsiBuff(LPCSTR oem, LPSTR ansi, UINT length);

// Character classes of the ANSI set, accented letters included.
BOOL IsCharAlpha(char character);
BOOL IsCharAlphaNumeric(char character);
BOOL IsCharUpper(char character);
BOOL IsCharLower(char character);
// The system's character set has no double-byte characters, so no byte leads one: always FALSE.
BOOL IsDBCSLeadByte(BYTE character);
