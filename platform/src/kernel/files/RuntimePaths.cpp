// The run time's path calls over the desktop's drive mapping.

#include "platform/RuntimePaths.h"

#include "platform/Drives.h"
#include "platform/Strings.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>

namespace {

// One output of the split: the caller's buffer, its size and the piece of the path meant for it.
// The pieces are gathered first and copied last, so nothing is written until the sizes are known
// to fit.
struct Part {
    char* out;
    size_t size;
    std::string_view text;
};

bool IsSlash(char c) { return c == '\\' || c == '/'; }

} // namespace

int _splitpath_s(const char* path, char* drive, size_t driveSize, char* dir, size_t dirSize, char* fname,
    size_t fnameSize, char* ext, size_t extSize)
{
    Part parts[] = { { drive, driveSize, {} }, { dir, dirSize, {} }, { fname, fnameSize, {} }, { ext, extSize, {} } };
    // Cleared before the path is looked at, so a null path still leaves empty strings behind.
    for (Part& part : parts)
        if (part.out && part.size > 0)
            part.out[0] = '\0';
    if (!path)
        return EINVAL;
    std::string_view rest(path);
    if (rest.size() >= 2 && rest[1] == ':') {
        parts[0].text = rest.substr(0, 2);
        rest.remove_prefix(2);
    }
    // The last slash and the last dot after it, stepping over the second byte of a double-byte
    // character so that it is never taken for either.
    size_t lastSlash = std::string_view::npos;
    size_t lastDot = std::string_view::npos;
    for (size_t i = 0; i < rest.size(); ++i) {
        if (IsDBCSLeadByte(static_cast<BYTE>(rest[i]))) {
            ++i;
            continue;
        }
        if (IsSlash(rest[i])) {
            lastSlash = i;
            // A dot before this slash belongs to a folder name: "\A.B\C" has no extension.
            lastDot = std::string_view::npos;
        } else if (rest[i] == '.') {
            lastDot = i;
        }
    }
    // For "C:\DOS\EDIT.COM" the rest is "\DOS\EDIT.COM", with its last slash at 4 and last dot at
    // 9. The folder is then "\DOS\", the name "EDIT" and the extension ".COM"; slash and dot stay
    // with their parts.
    const size_t nameStart = lastSlash == std::string_view::npos ? 0 : lastSlash + 1;
    parts[1].text = rest.substr(0, nameStart);
    std::string_view name = rest.substr(nameStart);
    if (lastDot != std::string_view::npos) {
        parts[3].text = name.substr(lastDot - nameStart);
        name = name.substr(0, lastDot - nameStart);
    }
    parts[2].text = name;
    // A part needs one byte more than its text, so "EDIT" fits a buffer of 5 but not of 4. One
    // part that does not fit empties the others too.
    for (const Part& part : parts) {
        if (part.out && part.text.size() >= part.size) {
            for (const Part& wanted : parts)
                if (wanted.out && wanted.size > 0)
                    wanted.out[0] = '\0';
            return ERANGE;
        }
    }
    for (const Part& part : parts) {
        if (part.out) {
            // An empty part's view may hold no pointer at all.
            if (!part.text.empty())
                std::memcpy(part.out, part.text.data(), part.text.size());
            part.out[part.text.size()] = '\0';
        }
    }
    return 0;
}

char* _getcwd(char* buffer, int size)
{
    if (!buffer || size <= 0)
        return nullptr;
    const UINT length = platform::GetCurrentDosDirectory(buffer, static_cast<UINT>(size));
    // A length that reaches the buffer's size counts as a failure.
    return length < static_cast<UINT>(size) ? buffer : nullptr;
}

int _chdir(const char* path)
{
    if (!path || !*path)
        return -1;
    return platform::SetCurrentDosDirectory(path) ? 0 : -1;
}

int _chdrive(int drive)
{
    if (drive < 1 || drive > 26)
        return -1;
    // Drive 3 becomes "C:\".
    const char root[] = { static_cast<char>('A' + drive - 1), ':', '\\', '\0' };
    return platform::SetCurrentDosDirectory(root) ? 0 : -1;
}

int _getdrive()
{
    char current[platform::kMaxDosPath + 1] = "";
    if (!_getcwd(current, sizeof current))
        return 0;
    // The reverse of _chdrive's numbering: 'C' gives 3, and 0 is left to mean failure.
    return current[0] - 'A' + 1;
}
