#include "SongList.h"

#include "platform/Drives.h"

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>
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

void Append(SongList& list, const std::string& path)
{
    auto* node = new SongNode { new char[kSongPathSize], nullptr };
    std::strncpy(node->item, path.c_str(), kSongPathSize - 1);
    node->item[kSongPathSize - 1] = '\0';
    SongNode** tail = &list.first;
    while (*tail)
        tail = &(*tail)->next;
    *tail = node;
    ++list.count;
}

void ReadPlayList(SongList& list, LPCSTR path)
{
    auto host = platform::DosPathToHost(path);
    if (!host)
        return;
    std::ifstream in(*host);
    if (!in)
        return;
    std::string token;
    // A name that runs into the end of the file is not taken: only names followed by white space are.
    while (in >> token && !in.eof()) {
        // A longer name would not fit the entry, and cut short it would name another file.
        if (token.size() < kSongPathSize)
            Append(list, token);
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
        Append(list, midiValue);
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
    SongNode* node = list.first;
    for (uint16_t i = 0; i < list.index && node; ++i)
        node = node->next;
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
