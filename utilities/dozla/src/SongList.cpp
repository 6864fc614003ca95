#include "SongList.h"

#include "platform/Drives.h"
#include "platform/PathTokens.h"
#include "platform/WholeFile.h"

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <string_view>
#include <strings.h>

namespace dozla {

namespace {

// The extension as the run time's path splitter gives it: from the last dot of the file title.
bool HasMidExtension(LPCSTR value)
{
    const char* title = value;
    for (const char* p = value; *p; ++p)
        if (*p == '\\' || *p == '/' || *p == ':')
            title = p + 1;
    const char* dot = std::strrchr(title, '.');
    return dot && strcasecmp(dot, ".MID") == 0;
}

// Far more than a play list of names that fit an entry needs; a larger file is refused unread.
constexpr size_t kMaxPlayListBytes = 1 << 20;
// The count is 16 bits; entries past this many are not taken.
constexpr uint16_t kMaxSongs = UINT16_MAX;

// Links a node for the path at `tail` (the list's end) and moves `tail` past it.
void Append(SongList& list, SongNode**& tail, std::string_view path)
{
    // A list's names fit kSongPathSize; the one song may be longer, and cut short it would name
    // another file.
    auto* node = new SongNode { new char[path.size() + 1], nullptr };
    std::memcpy(node->item, path.data(), path.size());
    node->item[path.size()] = '\0';
    *tail = node;
    tail = &node->next;
    ++list.count;
}

// The white space of the C locale.
constexpr std::string_view kSeparators = " \t\n\v\f\r";

void ReadPlayList(SongList& list, LPCSTR path)
{
    auto host = platform::DosPathToHost(path);
    if (!host)
        return;
    const platform::WholeFile file = platform::ReadWholeFile(*host, kMaxPlayListBytes);
    if (file.status != platform::WholeFile::Status::Read)
        return;
    const std::string_view text = file.bytes;
    SongNode** tail = &list.first;
    size_t at = 0;
    while (list.count < kMaxSongs) {
        const std::optional<platform::PathToken> token = platform::NextPathToken(text, at, kSeparators);
        // A name that runs into the end of the file is not taken: only names followed by white space
        // are, or quoted ones, which end at their closing quote.
        if (!token || (token->kind == platform::PathToken::Kind::Plain && at == text.size()))
            break;
        // A longer name would not fit the entry, and cut short it would name another file. Empty
        // quotes name nothing, and an unclosed quote leaves the name's end unknown.
        const bool fits = !token->text.empty() && token->text.size() < kSongPathSize;
        if (fits && token->kind != platform::PathToken::Kind::Unclosed)
            Append(list, tail, token->text);
    }
}

int SeededRandom()
{
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    return std::rand();
}

} // namespace

void LoadSongList(SongList& list, LPCSTR midiValue, const std::function<int()>& random)
{
    FreeSongList(list);
    if (!midiValue || !*midiValue)
        return;
    if (HasMidExtension(midiValue)) {
        SongNode** tail = &list.first;
        Append(list, tail, midiValue);
        list.index = 0;
        return;
    }
    ReadPlayList(list, midiValue);
    if (list.count == 0)
        return;
    int value = random ? random() : SeededRandom();
    // One before the first song, which NextSong then steps onto (0xFFFF steps round to 0).
    list.index = static_cast<uint16_t>(static_cast<unsigned>(value) % list.count - 1);
}

LPCSTR NextSong(SongList& list)
{
    if (list.count == 0)
        return nullptr;
    list.index = static_cast<uint16_t>(list.index + 1);
    if (list.index >= list.count)
        list.index = 0;
    SongNode* node = nullptr;
    if (list.index > 0 && list.current) {
        // The list plays in order; walking from the first for every song would make going round a
        // long list quadratic.
        node = list.current->next;
    } else {
        node = list.first;
        for (uint16_t i = 0; i < list.index && node; ++i)
            node = node->next;
    }
    list.current = node;
    return node ? node->item : nullptr;
}

void FreeSongList(SongList& list)
{
    while (list.first) {
        SongNode* next = list.first->next;
        delete[] list.first->item;
        delete list.first;
        list.first = next;
    }
    list = SongList {};
}

} // namespace dozla
