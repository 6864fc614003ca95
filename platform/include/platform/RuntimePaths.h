#pragma once
// The run time's path calls over the drive mapping: splitting a path into its parts, and the
// current directory and drive. The desktop keeps one current directory; changing the drive goes
// to that drive's root.

#include "platform/Types.h"

#include <cstddef>

// Splits a DOS path into "C:", "\DIR\SUB\", "NAME" and ".EXT" (each may come out empty). A null
// part is not wanted and its size is ignored. The bounded form only: when a part does not fit its
// buffer, every wanted part comes back empty and ERANGE is answered; a null path gives EINVAL.
int _splitpath_s(const char* path, char* drive, size_t driveSize, char* dir, size_t dirSize, char* fname,
    size_t fnameSize, char* ext, size_t extSize);

// The current directory ("C:\MUSIC") into the buffer; null, with nothing written, when it does not
// fit or the buffer is null.
char* _getcwd(char* buffer, int size);
// 0 when the directory (relative or full, any drive) became current; -1 otherwise.
int _chdir(const char* path);
// 1 = A:, 2 = B:, ... Changing to a mapped drive makes its root current: 0, else -1.
int _chdrive(int drive);
int _getdrive();
