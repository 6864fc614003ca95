#pragma once
// Reading the version record of a module file (the VERSIONINFO resource in its 16-bit layout).

#include "platform/Types.h"

struct VS_FIXEDFILEINFO {
    DWORD dwSignature; // VS_FFI_SIGNATURE of Styles.h
    DWORD dwStrucVersion;
    DWORD dwFileVersionMS; // major in the high word, minor in the low word
    DWORD dwFileVersionLS;
    DWORD dwProductVersionMS;
    DWORD dwProductVersionLS;
    DWORD dwFileFlagsMask;
    DWORD dwFileFlags;
    DWORD dwFileOS;
    DWORD dwFileType;
    DWORD dwFileSubtype;
    DWORD dwFileDateMS;
    DWORD dwFileDateLS;
};
static_assert(sizeof(VS_FIXEDFILEINFO) == 52);

// The size of the module file's version record, 0 when the file or the record does not exist.
// *handle is set to 0; it only has to be passed on to GetFileVersionInfo.
[[nodiscard]] DWORD GetFileVersionInfoSize(LPCSTR fileName, DWORD* handle);
// Copies the version record into data. When len is shorter than the record, the copy is cut
// there and its outer length says so, so that VerQueryValue never reads past the buffer.
BOOL GetFileVersionInfo(LPCSTR fileName, DWORD handle, DWORD len, void* data);
// Finds a value in a copied version record: "\\" gives the VS_FIXEDFILEINFO,
// "\\StringFileInfo\\040904E4\\FileVersion" a string, "\\VarFileInfo\\Translation" the language
// and code page words. Keys are compared without regard to case. On failure *buffer is null and
// *len 0; a record whose lengths run past its end is refused.
BOOL VerQueryValue(const void* block, LPCSTR subBlock, void** buffer, UINT* len);
