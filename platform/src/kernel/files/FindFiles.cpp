// The run time's directory search over host folders.

#include "platform/FindFiles.h"

#include "kernel/strings/AnsiCharacters.h"
#include "kernel/strings/AnsiUnicode.h"
#include "platform/Drives.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <map>
#include <string>
#include <vector>

namespace platform {

namespace {

// The first search reports this for an unmapped folder, an empty pattern and a search without
// matches alike.
constexpr unsigned kNoMatch = 2;
constexpr unsigned kNoMoreFiles = 18;
// Searches never finished by their caller are forgotten, oldest first, beyond this many.
constexpr size_t kMaxOpenSearches = 32;

struct Match {
    std::string name;
    bool folder = false;
    long size = 0;
};

// Matches not yet handed out, by search id. A stored queue is never empty: one goes in only with
// something left, and _dos_findnext erases it with its last match.
struct Searches {
    uint32_t nextId = 1;
    std::map<uint32_t, std::deque<Match>> open;
};

Searches& OpenSearches()
{
    static Searches searches;
    return searches;
}

// Splits at the first dot, so a second dot lands in the extension and fails the check:
// "README.TXT" passes, "A.B.C" does not. A name starting with a dot has an empty base and is
// refused too.
bool FitsEightThree(const std::string& name)
{
    size_t dot = name.find('.');
    std::string base = name.substr(0, dot);
    std::string ext = dot == std::string::npos ? "" : name.substr(dot + 1);
    auto plain = [](const std::string& s) {
        // The cast makes ANSI characters above 127 compare as large values; as signed chars they
        // would fall below the space and be refused.
        return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<uint8_t>(c) > ' ' && c != '.' && c != '\\' && c != '*' && c != '?'; });
    };
    return !base.empty() && base.size() <= 8 && ext.size() <= 3 && plain(base) && plain(ext);
}

void Fill(find_t* found, uint32_t id, const Match& match)
{
    // Clearing first also supplies the closing NUL, since strncpy copies at most one byte less
    // than the name field.
    std::memset(found, 0, sizeof *found);
    // The id travels in the caller's own structure, which is how _dos_findnext finds the search
    // again.
    std::memcpy(found->reserved, &id, sizeof id);
    found->attrib = static_cast<char>(match.folder ? _A_SUBDIR : _A_NORMAL);
    found->size = match.size;
    std::strncpy(found->name, match.name.c_str(), sizeof found->name - 1);
}

} // namespace

} // namespace platform

unsigned _dos_findfirst(const char* pattern, unsigned attributes, find_t* found)
{
    using namespace platform;
    std::string text = pattern ? pattern : "";
    // The separator stays with the folder: "C:\DOCS\*.TXT" splits into "C:\DOCS\" and "*.TXT", and
    // "C:*.TXT" into "C:" and "*.TXT". Without a separator the folder is ".".
    size_t slash = text.find_last_of("\\:");
    std::string folder = slash == std::string::npos ? "." : text.substr(0, slash + 1);
    std::string wanted = slash == std::string::npos ? text : text.substr(slash + 1);
    auto host = DosPathToHost(folder.c_str());
    if (!host || wanted.empty())
        return kNoMatch;
    std::vector<Match> matches;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(*host, ec)) {
        bool isFolder = entry.is_directory(ec);
        // Folders are listed only when asked for, whereas regular files are listed whatever the
        // attributes say. Pipes, devices and the like are skipped.
        if ((isFolder && !(attributes & _A_SUBDIR)) || (!isFolder && !entry.is_regular_file(ec)))
            continue;
        // A name ANSI cannot spell shows a '?', which no DOS name holds, so it is not found.
        std::string name = Utf8ToAnsi(entry.path().filename().string()).text;
        // A name without an extension is matched as "NAME.", so "*.*" finds it, as DOS does.
        std::string matched = name.find('.') == std::string::npos ? name + "." : name;
        if (!FitsEightThree(name) || !MatchesWildcardIgnoringAnsiCase(wanted, matched))
            continue;
        // Upper case is applied before sorting, so the order does not depend on the case used on
        // the host.
        std::transform(name.begin(), name.end(), name.begin(),
            [](char c) { return static_cast<char>(AnsiToUpperChar(static_cast<uint8_t>(c))); });
        long size = isFolder ? 0 : static_cast<long>(entry.file_size(ec));
        matches.push_back({ name, isFolder, size });
    }
    if (matches.empty())
        return kNoMatch;
    // A directory iterator promises no order; sorting makes the results repeatable.
    std::sort(matches.begin(), matches.end(), [](const Match& a, const Match& b) { return a.name < b.name; });
    Searches& searches = OpenSearches();
    // An id is used up even by a single match. Nothing is stored for it then, so the following
    // _dos_findnext finds no entry and reports the end.
    uint32_t id = searches.nextId++;
    Fill(found, id, matches.front());
    if (matches.size() > 1) {
        // Ids count upwards and the map is ordered by id, so begin() is the oldest search.
        if (searches.open.size() >= kMaxOpenSearches)
            searches.open.erase(searches.open.begin());
        searches.open[id] = std::deque<Match>(matches.begin() + 1, matches.end());
    }
    return 0;
}

unsigned _dos_findnext(find_t* found)
{
    using namespace platform;
    uint32_t id = 0;
    std::memcpy(&id, found->reserved, sizeof id);
    Searches& searches = OpenSearches();
    auto search = searches.open.find(id);
    if (search == searches.open.end())
        return kNoMoreFiles;
    // Taken out before the queue may be erased, as Fill still needs it.
    Match match = std::move(search->second.front());
    search->second.pop_front();
    if (search->second.empty())
        searches.open.erase(search);
    Fill(found, id, match);
    return 0;
}
