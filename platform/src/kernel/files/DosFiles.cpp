// The DOS file calls (_lopen and friends, OpenFile, GetTempFileName) over the desktop's FileTable.
#include "platform/Files.h"

#include "kernel/files/DosError.h"
#include "kernel/files/FileTable.h"
#include "platform/Drives.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using platform::FileTable;

namespace {

// Permissions asked for at creation; the process umask can still remove bits from them.
constexpr mode_t kNewFileMode = 0666;
constexpr mode_t kReadOnlyFileMode = 0444;
constexpr int kReadOnlyAttribute = 1;
constexpr int kAccessMask = 3;

// open(2) flags of a DOS access mode; -1 for the invalid mode 3.
int AccessFlags(int mode)
{
    // Only the low two bits choose the access, so sharing and OpenFile style bits above them may
    // stay in the value: 0x42 is treated as 2.
    switch (mode & kAccessMask) {
    case OF_READ:
        return O_RDONLY;
    case OF_WRITE:
        return O_WRONLY;
    case OF_READWRITE:
        return O_RDWR;
    default:
        return -1;
    }
}

// Takes the -1 of AccessFlags as it comes and turns it into HFILE_ERROR, so callers need not test
// the mode first.
HFILE OpenDosPath(LPCSTR path, int flags, mode_t createMode)
{
    std::optional<fs::path> host = platform::DosPathToHost(path);
    if (!host || flags < 0)
        return HFILE_ERROR;
    return FileTable::Instance().Open(*host, flags, createMode).handle;
}

// Transfers up to count bytes, resuming after signals and short transfers; stops early only at
// the end of the file. HFILE_ERROR for a bad handle or a failed transfer.
LONG ReadHandle(HFILE file, void* buffer, size_t count)
{
    int fd = FileTable::Instance().Descriptor(file);
    // A null buffer is accepted when nothing is to be transferred.
    if (fd < 0 || (buffer == nullptr && count != 0))
        return HFILE_ERROR;
    auto* bytes = static_cast<char*>(buffer);
    size_t done = 0;
    while (done < count) {
        ssize_t got = ::read(fd, bytes + done, count - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return HFILE_ERROR;
        // With 6 bytes left, a request for 10 gets them in one pass, reads 0 in the next and
        // returns 6.
        if (got == 0)
            break;
        done += static_cast<size_t>(got);
    }
    return static_cast<LONG>(done);
}

// Returns the full count or HFILE_ERROR, never a short count, because partial writes are continued
// until all bytes are out.
LONG WriteHandle(HFILE file, const void* buffer, size_t count)
{
    int fd = FileTable::Instance().Descriptor(file);
    if (fd < 0 || (buffer == nullptr && count != 0))
        return HFILE_ERROR;
    if (count == 0) {
        // DOS cuts the file at the current position on a write of nothing.
        off_t position = ::lseek(fd, 0, SEEK_CUR);
        // At position 100 a 300-byte file shrinks to 100 bytes, and a 40-byte file grows to 100
        // with zeros.
        return (position >= 0 && ::ftruncate(fd, position) == 0) ? 0 : HFILE_ERROR;
    }
    const auto* bytes = static_cast<const char*>(buffer);
    size_t done = 0;
    while (done < count) {
        ssize_t written = ::write(fd, bytes + done, count - done);
        if (written < 0 && errno == EINTR)
            continue;
        // A write that takes nothing counts as a failure, as retrying it could loop forever.
        if (written <= 0)
            return HFILE_ERROR;
        done += static_cast<size_t>(written);
    }
    return static_cast<LONG>(done);
}

// The next number GetTempFileName tries, desktop-wide, so successive calls do not probe the same
// taken names again.
struct TempNumbers {
    std::mutex mutex;
    // Starts at 1 because 0 is GetTempFileName's failure result.
    UINT next = 1;
};

TempNumbers& TheTempNumbers()
{
    static TempNumbers numbers;
    return numbers;
}

// The stem "~ab" with number 26 gives C:\TEMP\~ab001A.TMP.
std::string TempFileName(const std::string& stem, UINT number)
{
    char digits[8];
    std::snprintf(digits, sizeof digits, "%04X", static_cast<unsigned>(number));
    return "C:\\TEMP\\" + stem + digits + ".TMP";
}

bool HasPath(const std::string& name)
{
    return name.find_first_of("\\/:") != std::string::npos;
}

// A path that has no host form, or that cannot be examined, counts as absent.
bool ExistsOnHost(const std::string& dosPath)
{
    std::optional<fs::path> host = platform::DosPathToHost(dosPath.c_str());
    std::error_code error;
    return host && fs::exists(*host, error);
}

// The full DOS path OpenFile works on. A bare name is looked for in the current, Windows and
// system directories, and falls back to the current directory when found in none.
std::optional<std::string> LocateFile(const std::string& name, UINT style)
{
    // A file about to be created, or a name that is only parsed, is never searched for: a bare
    // name then belongs to the current directory.
    if (HasPath(name) || (style & (OF_CREATE | OF_PARSE)) != 0)
        return platform::FullDosPath(name.c_str());
    std::array<char, platform::kMaxDosPath + 1> directory {};
    std::optional<std::string> inCurrent;
    // The order of this list is the search order, so a file in the current directory hides one of
    // the same name in the system directories.
    for (UINT (*where)(LPSTR, UINT) :
        { platform::GetCurrentDosDirectory, ::GetWindowsDirectory, ::GetSystemDirectory }) {
        // A length that reaches the buffer size means the directory did not fit, so it is passed
        // over.
        if (where(directory.data(), static_cast<UINT>(directory.size())) >= directory.size())
            continue;
        std::optional<std::string> candidate
            = platform::FullDosPath((std::string(directory.data()) + "\\" + name).c_str());
        if (!candidate)
            continue;
        if (ExistsOnHost(*candidate))
            return candidate;
        if (!inCurrent)
            inCurrent = candidate;
    }
    return inCurrent;
}

} // namespace

// The creation mode can be 0 because none of the access flags contains O_CREAT.
HFILE _lopen(LPCSTR path, int mode)
{
    return OpenDosPath(path, AccessFlags(mode), 0);
}

// The mode matters only for a file that is new; an existing one is emptied and keeps its
// permissions. A new read-only file can still be written through the handle returned here.
HFILE _lcreat(LPCSTR path, int attribute)
{
    mode_t mode = (attribute & kReadOnlyAttribute) != 0 ? kReadOnlyFileMode : kNewFileMode;
    return OpenDosPath(path, O_RDWR | O_CREAT | O_TRUNC, mode);
}

HFILE _lclose(HFILE file)
{
    return FileTable::Instance().Close(file) ? 0 : HFILE_ERROR;
}

// A failure arrives as HFILE_ERROR converted to UINT, so callers must compare with the same
// conversion.
UINT _lread(HFILE file, void* buffer, UINT count)
{
    return static_cast<UINT>(ReadHandle(file, buffer, count));
}

UINT _lwrite(HFILE file, const void* buffer, UINT count)
{
    return static_cast<UINT>(WriteHandle(file, buffer, count));
}

LONG _hread(HFILE file, void* buffer, LONG count)
{
    // Refused before the cast, which would turn -1 into an enormous size.
    return count < 0 ? HFILE_ERROR : ReadHandle(file, buffer, static_cast<size_t>(count));
}

LONG _hwrite(HFILE file, const void* buffer, LONG count)
{
    return count < 0 ? HFILE_ERROR : WriteHandle(file, buffer, static_cast<size_t>(count));
}

// Works out the absolute target first and moves only if it is in range, so a refused seek leaves
// the position alone. In a 100-byte file, -20 from the end goes to 80, while -120 is refused.
LONG _llseek(HFILE file, LONG offset, int origin)
{
    int fd = FileTable::Instance().Descriptor(file);
    if (fd < 0)
        return HFILE_ERROR;
    int64_t base = 0;
    if (origin == SEEK_CUR) {
        base = ::lseek(fd, 0, SEEK_CUR);
    } else if (origin == SEEK_END) {
        struct stat info { };
        base = ::fstat(fd, &info) == 0 ? static_cast<int64_t>(info.st_size) : -1;
    } else if (origin != SEEK_SET) {
        return HFILE_ERROR;
    }
    if (base < 0)
        return HFILE_ERROR;
    // Positions travel as 32-bit signed values, so anything outside 0..2^31-1 is refused.
    int64_t target = base + offset;
    if (target < 0 || target > std::numeric_limits<LONG>::max())
        return HFILE_ERROR;
    return ::lseek(fd, static_cast<off_t>(target), SEEK_SET) < 0 ? HFILE_ERROR : static_cast<LONG>(target);
}

// The drive argument is ignored and names always lie in C:\TEMP. A non-zero unique number only
// formats a name, with no file made or looked for; zero searches for a free number and leaves an
// empty file under it. On failure the result is 0 and the name is empty.
UINT GetTempFileName(BYTE, LPCSTR prefix, UINT unique, LPSTR tempFileName)
{
    if (tempFileName == nullptr)
        return 0;
    tempFileName[0] = '\0';
    std::string stem = "~";
    for (size_t i = 0; prefix != nullptr && i < 3 && prefix[i] != '\0'; ++i)
        stem += prefix[i];
    // A separator or colon in the prefix would make the name point outside the temporary folder.
    if (stem.find_first_of("\\/:") != std::string::npos)
        return 0;

    if (unique != 0) {
        std::string name = TempFileName(stem, unique);
        std::memcpy(tempFileName, name.c_str(), name.size() + 1);
        return unique;
    }

    TempNumbers& numbers = TheTempNumbers();
    std::lock_guard lock(numbers.mutex);
    for (unsigned tries = 0; tries < std::numeric_limits<UINT>::max(); ++tries) {
        UINT number = numbers.next;
        // Wraps from the largest number to 1, skipping 0, so the loop tries each non-zero number
        // at most once.
        numbers.next = static_cast<UINT>(number == std::numeric_limits<UINT>::max() ? 1 : number + 1);
        std::string name = TempFileName(stem, number);
        std::optional<fs::path> host = platform::DosPathToHost(name.c_str());
        if (!host)
            return 0;
        // O_EXCL claims the name even against another desktop probing the same folder.
        platform::UniqueFd fd(::open(host->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode));
        if (fd.IsOpen()) {
            std::memcpy(tempFileName, name.c_str(), name.size() + 1);
            return number;
        }
        // Only a taken name justifies trying the next number; another error, such as a missing
        // folder, would most likely repeat for all of them.
        if (errno != EEXIST)
            return 0;
    }
    return 0;
}

// Resolves the name, records it in openInfo, then parses, deletes or opens, in that order of
// precedence. Returns 0 after a parse, 1 after a delete and otherwise the handle; each failure
// past the null check leaves its DOS code in nErrCode.
HFILE OpenFile(LPCSTR fileName, OFSTRUCT* openInfo, UINT style)
{
    if (openInfo == nullptr)
        return HFILE_ERROR;
    // Taken before the structure is cleared, since OF_REOPEN reads the name from it.
    std::string name = (style & OF_REOPEN) != 0
        ? std::string(openInfo->szPathName, ::strnlen(openInfo->szPathName, sizeof openInfo->szPathName))
        : std::string(fileName != nullptr ? fileName : "");
    *openInfo = OFSTRUCT {};
    openInfo->cBytes = static_cast<BYTE>(sizeof(OFSTRUCT));
    openInfo->fFixedDisk = 1;
    auto fail = [openInfo](UINT dosError) {
        openInfo->nErrCode = dosError;
        return HFILE_ERROR;
    };

    if (name.empty())
        return fail(platform::kDosFileNotFound);
    std::optional<std::string> full = LocateFile(name, style);
    if (!full || full->size() >= sizeof openInfo->szPathName)
        return fail(platform::kDosPathNotFound);
    // Stored before the file is touched, so the caller has the full name even if the open fails,
    // and can pass the structure back with OF_REOPEN.
    std::memcpy(openInfo->szPathName, full->c_str(), full->size() + 1);
    if ((style & OF_PARSE) != 0)
        return 0;

    std::optional<fs::path> host = platform::DosPathToHost(full->c_str());
    if (!host)
        return fail(platform::kDosPathNotFound);
    if ((style & OF_DELETE) != 0) {
        if (::unlink(host->c_str()) != 0)
            return fail(platform::DosErrorFromErrno(errno, *host));
        return 1;
    }

    // Creating always opens for reading and writing, so the access bits, even the invalid 3, are
    // looked at only without OF_CREATE.
    int flags = (style & OF_CREATE) != 0 ? O_RDWR | O_CREAT | O_TRUNC : AccessFlags(style);
    if (flags < 0)
        return fail(platform::kDosInvalidAccess);
    FileTable::OpenResult opened = FileTable::Instance().Open(*host, flags, kNewFileMode);
    if (opened.handle == HFILE_ERROR)
        return fail(opened.dosError);
    // The number returned is then already closed: it tells that the open succeeded and must not be
    // used for file access.
    if ((style & OF_EXIST) != 0)
        (void)FileTable::Instance().Close(opened.handle);
    return opened.handle;
}
