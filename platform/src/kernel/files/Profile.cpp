// The profile calls over ProfileFile: each call reads the file afresh and a write replaces it whole.
#include "platform/Profile.h"

#include "kernel/files/ProfileFile.h"
#include "platform/WholeFile.h"
#include "platform/Drives.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;
using platform::ProfileFile;
using platform::WholeFile;

namespace {

// Profile files are small; anything larger is treated as unreadable rather than parsed.
constexpr size_t kMaxProfileBytes = 1024 * 1024;

constexpr const char* kWinIni = "WIN.INI";

// Some editors put a byte-order mark first; it belongs to no line of the file and stays where it is.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string WithoutMark(std::string bytes)
{
    if (std::string_view(bytes).starts_with(kByteOrderMark))
        bytes.erase(0, kByteOrderMark.size());
    return bytes;
}

std::optional<fs::path> ProfilePath(LPCSTR fileName)
{
    if (fileName == nullptr || fileName[0] == '\0')
        return std::nullopt;
    if (std::strpbrk(fileName, "\\/:") != nullptr)
        return platform::DosPathToHost(fileName);
    std::array<char, platform::kMaxDosPath + 1> windows {};
    if (GetWindowsDirectory(windows.data(), static_cast<UINT>(windows.size())) >= windows.size())
        return std::nullopt;
    return platform::DosPathToHost((std::string(windows.data()) + "\\" + fileName).c_str());
}

// The file's text; a missing or unreadable file reads as empty.
std::string ProfileText(LPCSTR fileName)
{
    std::optional<fs::path> path = ProfilePath(fileName);
    if (!path)
        return {};
    WholeFile file = platform::ReadWholeFile(*path, kMaxProfileBytes);
    return file.status == WholeFile::Status::Read ? WithoutMark(std::move(file.bytes)) : std::string();
}

int CopyString(std::string_view text, LPSTR buffer, int size)
{
    size_t count = std::min(text.size(), static_cast<size_t>(size) - 1);
    std::memcpy(buffer, text.data(), count);
    buffer[count] = '\0';
    return static_cast<int>(count);
}

// Names each followed by a NUL, then one more NUL; cut to the buffer with the double NUL kept.
int CopyNameList(const std::vector<std::string_view>& names, LPSTR buffer, int size)
{
    std::string list;
    for (std::string_view name : names) {
        list += name;
        list += '\0';
    }
    size_t room = static_cast<size_t>(size);
    if (list.empty()) {
        std::memset(buffer, 0, std::min<size_t>(room, 2));
        return 0;
    }
    if (list.size() < room) {
        std::memcpy(buffer, list.data(), list.size());
        buffer[list.size()] = '\0';
        return static_cast<int>(list.size());
    }
    if (room < 2) {
        buffer[0] = '\0';
        return 0;
    }
    std::memcpy(buffer, list.data(), room - 2);
    buffer[room - 2] = '\0';
    buffer[room - 1] = '\0';
    return static_cast<int>(room - 2);
}

// Digits after an optional '-', computed in 16 bits so "-1" and "65535" read alike.
UINT ParseProfileInt(std::string_view text)
{
    size_t pos = 0;
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t'))
        ++pos;
    bool negative = pos < text.size() && text[pos] == '-';
    if (negative)
        ++pos;
    UINT value = 0;
    for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos)
        value = static_cast<UINT>(value * 10u + static_cast<unsigned>(text[pos] - '0'));
    return negative ? static_cast<UINT>(0u - value) : value;
}

} // namespace

UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, int defaultValue, LPCSTR fileName)
{
    if (section == nullptr || key == nullptr)
        return static_cast<UINT>(defaultValue);
    ProfileFile profile(ProfileText(fileName));
    std::optional<std::string_view> value = profile.Value(section, key);
    return value ? ParseProfileInt(*value) : static_cast<UINT>(defaultValue);
}

int GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, int size, LPCSTR fileName)
{
    if (buffer == nullptr || size <= 0)
        return 0;
    ProfileFile profile(ProfileText(fileName));
    if (section == nullptr)
        return CopyNameList(profile.SectionNames(), buffer, size);
    if (key == nullptr)
        return CopyNameList(profile.KeyNames(section), buffer, size);
    std::optional<std::string_view> value = profile.Value(section, key);
    return CopyString(value ? *value : std::string_view(defaultValue != nullptr ? defaultValue : ""), buffer, size);
}

BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName)
{
    // All three null asks to flush a cache; there is none.
    if (section == nullptr)
        return (key == nullptr && value == nullptr) ? TRUE : FALSE;
    if (!ProfileFile::IsWritableSection(section) || (key != nullptr && !ProfileFile::IsWritableKey(key))
        || (value != nullptr && !ProfileFile::IsWritableValue(value)))
        return FALSE;
    std::optional<fs::path> path = ProfilePath(fileName);
    if (!path)
        return FALSE;
    WholeFile file = platform::ReadWholeFile(*path, kMaxProfileBytes);
    if (file.status == WholeFile::Status::Failed)
        return FALSE;

    const bool marked = std::string_view(file.bytes).starts_with(kByteOrderMark);
    ProfileFile profile(WithoutMark(file.bytes));
    if (key == nullptr)
        profile.DeleteSection(section);
    else if (value == nullptr)
        profile.DeleteKey(section, key);
    else
        profile.SetValue(section, key, value);
    const std::string text = (marked ? std::string(kByteOrderMark) : std::string()) + profile.Text();
    // Nothing changed (a delete of what is not there): leave the file, or its absence, alone.
    if (text == file.bytes)
        return TRUE;
    // A file past the limit could no longer be read at all, so the write is refused instead.
    if (text.size() > kMaxProfileBytes)
        return FALSE;
    return platform::ReplaceWholeFile(*path, text) ? TRUE : FALSE;
}

UINT GetProfileInt(LPCSTR section, LPCSTR key, int defaultValue)
{
    return GetPrivateProfileInt(section, key, defaultValue, kWinIni);
}

int GetProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, int size)
{
    return GetPrivateProfileString(section, key, defaultValue, buffer, size, kWinIni);
}

BOOL WriteProfileString(LPCSTR section, LPCSTR key, LPCSTR value)
{
    return WritePrivateProfileString(section, key, value, kWinIni);
}
