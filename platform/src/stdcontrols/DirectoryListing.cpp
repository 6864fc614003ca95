/*
 * Turns a DOS file spec and DDL_ attributes into the strings a list box shows. List splits the
 * spec into directory and pattern, maps the directory to a host path, collects and sorts the
 * entries, and adds the drives last. The pattern applies to files; subdirectories are listed
 * whatever they are called.
 */
#include "stdcontrols/DirectoryListing.h"

#include "stdcontrols/ListItems.h"
#include "kernel/files/AsciiCase.h"
#include "kernel/strings/AnsiCharacters.h"
#include "kernel/strings/AnsiUnicode.h"
#include "platform/Controls.h"
#include "platform/Drives.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace platform::controls {

namespace {

bool Hidden(const std::string& name) { return !name.empty() && name.front() == '.'; }

} // namespace

bool DirectoryListing::Matches(std::string_view pattern, std::string_view name)
{
    // Taken literally the pattern would demand a dot, and a name such as README would be missed.
    if (pattern == "*.*")
        return true;
    return MatchesWildcardIgnoringAnsiCase(pattern, name);
}

std::optional<std::vector<std::string>> DirectoryListing::List(LPCSTR spec, UINT attributes)
{
    std::string text = spec && *spec ? spec : "*.*";
    // "C:\MUSIC\*.MID" splits into "C:\MUSIC\" and "*.MID", and "C:*.TXT" into "C:" and "*.TXT". A
    // spec without a separator is a pattern for the current directory.
    size_t split = text.find_last_of("\\:");
    std::string directory = split == std::string::npos ? "." : text.substr(0, split + 1);
    std::string pattern = split == std::string::npos ? text : text.substr(split + 1);
    if (pattern.empty())
        pattern = "*.*";
    std::optional<std::string> dosDirectory = FullDosPath(directory.c_str());
    std::optional<std::filesystem::path> host = dosDirectory ? DosPathToHost(dosDirectory->c_str()) : std::nullopt;
    std::error_code error;
    if (!host || !std::filesystem::is_directory(*host, error))
        return std::nullopt;

    const bool exclusive = (attributes & DDL_EXCLUSIVE) != 0;
    const bool directories = (attributes & DDL_DIRECTORY) != 0;
    const bool hidden = (attributes & DDL_HIDDEN) != 0;
    std::vector<std::string> entries;
    // A root such as "C:\" is exactly 3 characters long and has no parent to offer.
    if (directories && dosDirectory->size() > 3)
        entries.push_back("[..]");
    for (const auto& entry : std::filesystem::directory_iterator(*host, error)) {
        // A letter ANSI cannot spell shows as '?'.
        std::string name = Utf8ToAnsi(entry.path().filename().string()).text;
        // A backslash is legal in some host names but would read as a separator in a DOS path.
        if (name.find('\\') != std::string::npos || (Hidden(name) && !hidden))
            continue;
        // Kept apart from error, so an entry whose kind cannot be read is skipped without failing
        // the whole listing.
        std::error_code kindError;
        if (entry.is_directory(kindError)) {
            if (directories)
                entries.push_back("[" + name + "]");
        } else if (!exclusive && entry.is_regular_file(kindError) && Matches(pattern, name)) {
            entries.push_back(name);
        }
    }
    // A folder that could not be opened gives nullopt, not an empty list.
    if (error)
        return std::nullopt;
    // The host lists a folder in no fixed order; names come in sorted, so the result is the same every time.
    std::sort(entries.begin(), entries.end(), [](const std::string& a, const std::string& b) { return ListItems::Compare(a, b) < 0; });
    // Added after the sort, so the drives stay at the end in letter order. A letter counts as a
    // drive when its root maps to a host path.
    if (attributes & DDL_DRIVES) {
        for (char drive = 'A'; drive <= 'Z'; ++drive) {
            const char root[] = { drive, ':', '\\', '\0' };
            if (DosPathToHost(root))
                entries.push_back(std::string("[-") + LowerAscii(drive) + "-]");
        }
    }
    return entries;
}

} // namespace platform::controls
