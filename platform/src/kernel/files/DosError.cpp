/*
 * Translates the errno of a failed host call into a DOS error code, with the general failure for
 * whatever is not listed.
 */
#include "kernel/files/DosError.h"

#include <cerrno>
#include <system_error>

namespace platform {

UINT DosErrorFromErrno(int errorNumber, const std::filesystem::path& hostPath)
{
    switch (errorNumber) {
    case ENOENT: {
        // The error_code overload does not throw; a folder that cannot be examined counts as
        // missing, giving 3 instead of 2.
        std::error_code error;
        return std::filesystem::is_directory(hostPath.parent_path(), error) ? kDosFileNotFound : kDosPathNotFound;
    }
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return kDosPathNotFound;
    case EMFILE:
    case ENFILE:
        return kDosTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EISDIR:
    case ENXIO:
    case EROFS:
    case ETXTBSY:
    case EEXIST:
        return kDosAccessDenied;
    default:
        return kDosGeneralFailure;
    }
}

} // namespace platform
