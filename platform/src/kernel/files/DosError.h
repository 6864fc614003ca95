#pragma once
// DOS error codes as OpenFile reports them, and their host equivalents.

#include "platform/Types.h"

#include <filesystem>

namespace platform {

inline constexpr UINT kDosFileNotFound = 2;
inline constexpr UINT kDosPathNotFound = 3;
inline constexpr UINT kDosTooManyOpenFiles = 4;
inline constexpr UINT kDosAccessDenied = 5;
inline constexpr UINT kDosInvalidAccess = 12;
inline constexpr UINT kDosGeneralFailure = 31;

// A missing file is "file not found" when its folder exists, else "path not found".
[[nodiscard]] UINT DosErrorFromErrno(int errorNumber, const std::filesystem::path& hostPath);

} // namespace platform
