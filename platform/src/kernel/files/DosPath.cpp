/*
 * Resolves DOS path text into a drive and component names without looking at any file. Parse
 * copies the current path, drops what a drive or leading slash overrides, and lets Append apply
 * the rest. Components keep their case; the constructor folds the drive letter to upper case.
 */
#include "kernel/files/DosPath.h"

#include "kernel/files/AsciiCase.h"

#include <utility>

namespace platform {

namespace {

    bool IsDriveLetter(char c)
    {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    }

    bool IsSeparator(char c)
    {
        return c == '\\' || c == '/';
    }

} // namespace

DosPath::DosPath(char drive, std::vector<std::string> components)
    : m_drive(UpperAscii(drive))
    , m_components(std::move(components))
{
}

DosPath DosPath::Root(char drive)
{
    return DosPath(drive, {});
}

std::optional<DosPath> DosPath::Parse(std::string_view text, const DosPath& current)
{
    if (text.empty())
        return std::nullopt;
    DosPath result = current;
    if (text.size() >= 2 && text[1] == ':') {
        if (!IsDriveLetter(text[0]))
            return std::nullopt;
        // With C:\A current, "c:b" gives C:\A\b, but "D:b" starts from the root and gives D:\b.
        if (UpperAscii(text[0]) != current.m_drive)
            result = Root(text[0]);
        text.remove_prefix(2);
    }
    if (!text.empty() && IsSeparator(text.front()))
        result.m_components.clear();
    result.Append(text);
    return result;
}

void DosPath::Append(std::string_view relative)
{
    size_t pos = 0;
    // Doubled or trailing slashes produce empty parts, which are skipped: "A\\B\..\C\" adds A and
    // C.
    while (pos <= relative.size()) {
        size_t end = pos;
        while (end < relative.size() && !IsSeparator(relative[end]))
            ++end;
        std::string_view part = relative.substr(pos, end - pos);
        if (part == "..") {
            if (!m_components.empty())
                m_components.pop_back();
        } else if (!part.empty() && part != ".") {
            m_components.emplace_back(part);
        }
        pos = end + 1;
    }
}

std::string DosPath::ToString() const
{
    std::string text { m_drive, ':', '\\' };
    for (size_t i = 0; i < m_components.size(); ++i) {
        if (i != 0)
            text += '\\';
        text += m_components[i];
    }
    return text;
}

} // namespace platform
