#pragma once
// Private profile (INI) files and WIN.INI. A file name without a path lies in the Windows
// directory; one with a path is a DOS path. Nothing is cached: every call reads the file, so
// programs started separately agree. A write replaces the file through a temporary file beside
// it, keeping every byte it does not change.
//
// Sections and keys are compared ignoring case; keys and values are trimmed of blanks and tabs;
// a value in matching double quotes loses them; lines starting with ';' are comments; lines
// without '=' are skipped. When a section or key appears twice the first one counts.

#include "platform/Types.h"

// The value of the key parsed as a 16-bit number: leading blanks skipped, an optional '-' (the
// result negated in 16-bit two's complement, so a number written with "%d" reads back), then
// decimal digits up to the first non-digit ("12abc" is 12, "abc" is 0). A missing key gives the
// default cast to 16 bits (-1 gives 0xFFFF).
UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, int defaultValue, LPCSTR fileName);

// Copies the key's value, truncated to size - 1, or the default (a null default is "") when the
// key is missing, and returns the count copied. A null key lists the section's key names, a null
// section the file's section names: each NUL-terminated, then a final extra NUL; a list that does
// not fit is cut to the buffer keeping the double NUL. The count returned excludes the final NUL.
int GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, int size, LPCSTR fileName);

// Sets a key: an existing key keeps its spelling and its line becomes key=value; a new key goes
// after the section's last key line; a new section goes at the end, after a blank line. A null
// value deletes the key, a null key the whole section with its lines. A missing file is created
// on the first write. New lines take the file's line ending (CRLF for a new file). FALSE when the
// file cannot be read or written, or when the section, key or value would not fit one line.
BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName);

// The same on WIN.INI in the Windows directory.
UINT GetProfileInt(LPCSTR section, LPCSTR key, int defaultValue);
int GetProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, int size);
BOOL WriteProfileString(LPCSTR section, LPCSTR key, LPCSTR value);
