#pragma once
// The titles, track names and play lists of the audio discs the user named, in "Lyrodex.ini" in
// the Windows directory, one section per disc named after its identifier. Nothing is cached: every
// call reads or writes the file.

#include "platform/Types.h"

#include <cstdint>

// One entry of a disc's play list in memory; a track number of 0 ends the list.
#pragma pack(push, 1)
struct CdPlayListEntry {
    uint16_t zero;
    uint8_t track;
};
#pragma pack(pop)
static_assert(sizeof(CdPlayListEntry) == 3);

namespace DiscDatabase {

inline constexpr int kMaxPlayListEntries = 256;
// Room for a whole list and its ending entry.
inline constexpr int kPlayListSlots = kMaxPlayListEntries + 1;

// 1 when the key had a value of at least one character.
int ReadString(DWORD discId, LPCSTR key, LPSTR out, int size);
// 1 when written.
int WriteString(DWORD discId, LPCSTR key, LPCSTR text);
// As ReadString; a missing title reads as "Untitled".
int ReadDiscTitle(DWORD discId, LPSTR out, int size);
int WriteDiscTitle(DWORD discId, LPCSTR text);
// As ReadString; a missing name reads as "Untitled <track>".
int ReadTrackName(DWORD discId, int track, LPSTR out, int size);
int WriteTrackName(DWORD discId, int track, LPCSTR text);
// Fills `out` (kPlayListSlots entries) with the stored list; 1, or 0 with an empty list when no
// memory could be had for reading it.
int ReadPlayList(DWORD discId, CdPlayListEntry* out);
// Stores the track numbers up to the first 0; 1, or 0 when nothing could be written for want of
// memory.
int WritePlayList(DWORD discId, const uint8_t* tracks);

} // namespace DiscDatabase
