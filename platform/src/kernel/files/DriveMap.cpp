#include "kernel/files/DriveMap.h"

#include "kernel/strings/AnsiCharacters.h"
#include "kernel/strings/AnsiUnicode.h"
#include "platform/Drives.h"

#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace platform {

namespace {

    std::optional<size_t> DriveIndex(char drive)
    {
        if (drive >= 'A' && drive <= 'Z')
            return static_cast<size_t>(drive - 'A');
        if (drive >= 'a' && drive <= 'z')
            return static_cast<size_t>(drive - 'a');
        return std::nullopt;
    }

    // The entry of dir that shows as dosName ignoring case: the name's own host spelling wins,
    // otherwise the first match in byte order, so the answer does not depend on the order the
    // directory lists its entries. An entry shown with a '?' for what ANSI cannot spell matches
    // nothing.
    std::optional<std::string> FindIgnoringCase(const fs::path& dir, std::string_view dosName)
    {
        std::string own = AnsiToUtf8(dosName);
        std::error_code error;
        // symlink_status does not follow links, so a link whose target is gone still counts as an
        // entry.
        if (fs::exists(fs::symlink_status(dir / own, error)))
            return own;
        std::optional<std::string> best;
        fs::directory_iterator it(dir, error);
        // A folder that cannot be opened sets the error, and the loop is skipped as if nothing
        // matched.
        for (; !error && it != fs::directory_iterator(); it.increment(error)) {
            std::string candidate = it->path().filename().string();
            AnsiText shown = Utf8ToAnsi(candidate);
            // With both "Readme" and "README" present, "readme" finds "README", since 'E' sorts
            // before 'e'.
            if (shown.exact && EqualIgnoringAnsiCase(shown.text, dosName) && (!best || candidate < *best))
                best = std::move(candidate);
        }
        return best;
    }

    // Failure is ignored here; it shows when the path is used.
    void EnsureFolder(const fs::path& path)
    {
        std::error_code error;
        fs::create_directories(path, error);
    }

    // C: holds the Windows directory with its system folder and the folder for temporary files.
    void EnsureDriveCFolders(const fs::path& root)
    {
        EnsureFolder(root);
        // A folder already there as "windows" is reused, so no second one in capitals appears
        // beside it.
        fs::path windows = root / FindIgnoringCase(root, "WINDOWS").value_or("WINDOWS");
        EnsureFolder(windows / FindIgnoringCase(windows, "SYSTEM").value_or("SYSTEM"));
        EnsureFolder(root / FindIgnoringCase(root, "TEMP").value_or("TEMP"));
    }

    // Absolute, lexically normal, without a trailing slash; empty when it cannot be made absolute.
    fs::path NormalHostPath(const fs::path& path)
    {
        // Empty must stay empty, because an empty root marks an unmapped drive.
        if (path.empty())
            return {};
        std::error_code error;
        fs::path absolute = fs::absolute(path, error);
        if (error)
            return {};
        std::string text = absolute.lexically_normal().string();
        // Stops at one character so that "/" survives. A trailing slash would add an empty last
        // element and spoil the comparison in ElementsBelow.
        while (text.size() > 1 && text.back() == '/')
            text.pop_back();
        return fs::path(text);
    }

    // The elements of path below root, or nullopt when path does not lie under root.
    std::optional<std::vector<std::string>> ElementsBelow(const fs::path& path, const fs::path& root)
    {
        auto pathIt = path.begin();
        for (const fs::path& rootElement : root) {
            // Whole elements are compared, so /data/ab does not count as lying below /data/a.
            if (pathIt == path.end() || *pathIt != rootElement)
                return std::nullopt;
            ++pathIt;
        }
        std::vector<std::string> elements;
        for (; pathIt != path.end(); ++pathIt)
            elements.push_back(pathIt->string());
        return elements;
    }

    // Depth for choosing between drives: "/" counts 1 and "/data/a" counts 3.
    size_t ElementCount(const fs::path& path)
    {
        return static_cast<size_t>(std::distance(path.begin(), path.end()));
    }

} // namespace

DriveMap& DriveMap::Instance()
{
    static DriveMap map;
    return map;
}

DriveMap::DriveMap()
    : m_current(DosPath::Root('C'))
{
    m_roots['C' - 'A'] = NormalHostPath(DefaultDriveCRoot());
    // With the host's root as Z:, absolute host paths outside the other drives' folders also have
    // a drive to appear on.
    m_roots['Z' - 'A'] = fs::path("/");
}

void DriveMap::SetRoot(char drive, const fs::path& root)
{
    std::optional<size_t> index = DriveIndex(drive);
    if (!index)
        return;
    std::lock_guard lock(m_mutex);
    m_roots[*index] = NormalHostPath(root);
}

bool DriveMap::SetCurrent(std::string_view dosPath)
{
    // FullPath and ToHost lock the mutex themselves, so it is taken here only for the final store.
    // A failed check leaves the current directory as it was.
    std::optional<DosPath> full = FullPath(dosPath);
    if (!full)
        return false;
    std::optional<fs::path> host = ToHost(*full);
    std::error_code error;
    if (!host || !fs::is_directory(*host, error))
        return false;
    std::lock_guard lock(m_mutex);
    m_current = *full;
    return true;
}

DosPath DriveMap::Current() const
{
    std::lock_guard lock(m_mutex);
    return m_current;
}

std::optional<DosPath> DriveMap::FullPath(std::string_view dosPath) const
{
    std::lock_guard lock(m_mutex);
    std::optional<DosPath> full = DosPath::Parse(dosPath, m_current);
    // Parse accepts only letters and stores them in upper case, so the index stays within 0 to 25.
    if (!full || m_roots[static_cast<size_t>(full->Drive() - 'A')].empty())
        return std::nullopt;
    if (full->ToString().size() > kMaxDosPath)
        return std::nullopt;
    return full;
}

std::optional<fs::path> DriveMap::ToHost(const DosPath& path)
{
    fs::path host;
    {
        // The root is copied out so that the slow directory lookups below run without the lock.
        std::lock_guard lock(m_mutex);
        host = m_roots[static_cast<size_t>(path.Drive() - 'A')];
    }
    if (host.empty())
        return std::nullopt;
    if (path.Drive() == 'C')
        EnsureDriveCFolders(host);
    bool existing = true;
    for (const std::string& component : path.Components()) {
        std::optional<std::string> found = existing ? FindIgnoringCase(host, component) : std::nullopt;
        // Once one component is missing, nothing can exist below it, so the rest are appended
        // without lookups. If the host has "games" but no "new" in it, C:\GAMES\new\a.txt becomes
        // games/new/a.txt under the root.
        existing = found.has_value();
        host /= found ? *found : AnsiToUtf8(component);
    }
    return host;
}

std::optional<DosPath> DriveMap::ToDos(const fs::path& hostPath) const
{
    fs::path normal = NormalHostPath(hostPath);
    if (normal.empty())
        return std::nullopt;
    std::lock_guard lock(m_mutex);
    std::optional<DosPath> best;
    size_t bestDepth = 0;
    for (size_t index = 0; index < kDriveCount; ++index) {
        const fs::path& root = m_roots[index];
        // Only a deeper root replaces a match, so a file in C:'s folder is shown on C: although Z:
        // contains it too. Between equally deep roots the earlier letter wins.
        if (root.empty() || (best && ElementCount(root) <= bestDepth))
            continue;
        std::optional<std::vector<std::string>> elements = ElementsBelow(normal, root);
        if (!elements)
            continue;
        std::string text { static_cast<char>('A' + index), ':', '\\' };
        for (const std::string& element : *elements) {
            // Only the text is used here, so a name ANSI cannot spell is shown inexactly and will
            // not lead back to its file through ToHost.
            std::string shown = Utf8ToAnsi(element).text;
            // A backslash is legal in a host name, but Parse would split the name there and yield
            // a different path.
            if (shown.find('\\') != std::string::npos)
                return std::nullopt;
            text += shown;
            text += '\\';
        }
        // The text starts with a drive and a root slash, so m_current contributes nothing, and the
        // trailing backslash adds no component.
        best = DosPath::Parse(text, m_current);
        bestDepth = ElementCount(root);
    }
    if (best && best->ToString().size() > kMaxDosPath)
        return std::nullopt;
    return best;
}

} // namespace platform
