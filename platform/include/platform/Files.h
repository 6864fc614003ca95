#pragma once
// DOS file handles over plain host files: _lopen and friends, OpenFile and GetTempFileName.
// Paths are DOS paths (see Drives.h). Handles are small positive numbers from one desktop-wide
// table, so a handle opened by one task can be used by another.

#include "platform/Types.h"

#include <cstddef>

inline constexpr HFILE HFILE_ERROR = -1;

// Access, share and action flags of _lopen and OpenFile. Share modes are accepted and ignored:
// files are plain host files without locks.
inline constexpr UINT OF_READ = 0x0000;
inline constexpr UINT OF_WRITE = 0x0001;
inline constexpr UINT OF_READWRITE = 0x0002;
inline constexpr UINT OF_SHARE_COMPAT = 0x0000;
inline constexpr UINT OF_SHARE_EXCLUSIVE = 0x0010;
inline constexpr UINT OF_SHARE_DENY_WRITE = 0x0020;
inline constexpr UINT OF_SHARE_DENY_READ = 0x0030;
inline constexpr UINT OF_SHARE_DENY_NONE = 0x0040;
inline constexpr UINT OF_PARSE = 0x0100;
inline constexpr UINT OF_DELETE = 0x0200;
inline constexpr UINT OF_VERIFY = 0x0400;
inline constexpr UINT OF_SEARCH = 0x0400;
inline constexpr UINT OF_CANCEL = 0x0800;
inline constexpr UINT OF_CREATE = 0x1000;
inline constexpr UINT OF_PROMPT = 0x2000;
inline constexpr UINT OF_EXIST = 0x4000;
inline constexpr UINT OF_REOPEN = 0x8000;

inline constexpr size_t OFS_MAXPATHNAME = 128;

struct OFSTRUCT {
    BYTE cBytes;
    BYTE fFixedDisk;
    UINT nErrCode; // DOS error: 2 file not found, 3 path not found, 4 too many open files, 5 access denied
    BYTE Reserved[4];
    char szPathName[OFS_MAXPATHNAME];
};
static_assert(sizeof(OFSTRUCT) == 136, "OFSTRUCT keeps its 16-bit layout");
using LPOFSTRUCT = OFSTRUCT*;

// Opens an existing file; mode is OF_READ, OF_WRITE or OF_READWRITE with any share flag.
HFILE _lopen(LPCSTR path, int mode);

// Creates or truncates a file and opens it for reading and writing; attribute 1 makes the new
// file read-only on the host (the handle still writes), other attribute bits are ignored.
HFILE _lcreat(LPCSTR path, int attribute);

// 0, or HFILE_ERROR for a handle that is not open.
HFILE _lclose(HFILE file);

// Bytes read or written, or HFILE_ERROR (0xFFFF as UINT). A write of 0 bytes truncates the file
// at the current position, as DOS does.
UINT _lread(HFILE file, void* buffer, UINT count);
UINT _lwrite(HFILE file, const void* buffer, UINT count);
LONG _hread(HFILE file, void* buffer, LONG count);
LONG _hwrite(HFILE file, const void* buffer, LONG count);

// origin 0 from the start, 1 from the current position, 2 from the end. Returns the new position,
// or HFILE_ERROR (the position unchanged) before the start or past 2 GB.
LONG _llseek(HFILE file, LONG offset, int origin);

// Opens, creates, tests or deletes a file and fills the OFSTRUCT: szPathName gets the full DOS
// path, nErrCode the DOS error on failure. A name without a path is looked for in the current
// directory, then the Windows directory, then the system directory (not for OF_CREATE or
// OF_PARSE). OF_EXIST opens and closes, returning the positive handle it used; OF_DELETE returns
// 1; OF_PARSE only fills the structure and returns 0. OF_REOPEN takes the name from szPathName.
// OF_VERIFY, OF_CANCEL, OF_PROMPT and the share flags are accepted and ignored.
HFILE OpenFile(LPCSTR fileName, OFSTRUCT* openInfo, UINT style);

inline constexpr BYTE TF_FORCEDRIVE = 0x80;

// Writes "C:\TEMP\~" + the first 3 characters of prefix + 4 upper-case hex digits + ".TMP" and
// returns the number used. With unique 0 it picks a number whose file does not exist yet and
// creates the file empty; otherwise it only forms the name. The drive is ignored: temporary files
// always live in C:\TEMP. 0 on failure. The buffer must hold 144 bytes.
UINT GetTempFileName(BYTE drive, LPCSTR prefix, UINT unique, LPSTR tempFileName);
