#pragma once
// The notice of what changed in the song, sent to the main window with UM_SONGCHANGED; the main
// window passes it to its panes and the mixer, which change their displays only on such notices.
// Holds no pointers, so it keeps the original's packed layout.

#include "platform/Messages.h"

#include <cstdint>

inline constexpr UINT UM_SONGCHANGED = WM_USER + 6; // wParam 0, lParam the SongChange's address

inline constexpr uint32_t CHG_EVENTS = 0x00000001;
inline constexpr uint32_t CHG_NAME = 0x00000002;
inline constexpr uint32_t CHG_PROGRAM = 0x00000004;
inline constexpr uint32_t CHG_TRANSPOSE = 0x00000008;
inline constexpr uint32_t CHG_VOLUME = 0x00000010;
inline constexpr uint32_t CHG_AUDIBLE = 0x00000020;
inline constexpr uint32_t CHG_RECORD = 0x00000040;
inline constexpr uint32_t CHG_MUTE = 0x00000080;
inline constexpr uint32_t CHG_TEMPO = 0x00000100;
inline constexpr uint32_t CHG_METER = 0x00000200;
inline constexpr uint32_t CHG_PAN = 0x00000800;
inline constexpr uint32_t CHG_SOLO = 0x00001000;
inline constexpr uint32_t CHG_CHANNEL = 0x00002000;
inline constexpr uint32_t CHG_PORT = 0x00004000;
inline constexpr uint32_t CHG_KEY = 0x00008000;
// Every property of one track; bits 24 and 25 ride along with no meaning of their own.
inline constexpr uint32_t CHG_TRACK_ALL = 0x03007CFE;
// Program, volume, pan, channel and port of one track.
inline constexpr uint32_t CHG_TRACK_SETUP = 0x03006814;
inline constexpr uint32_t CHG_ALL = 0xFFFFFFFF;

#pragma pack(push, 1)
struct SongChange {
    int16_t track = -1; // the changed track; -1 for a change of the whole song
    uint32_t mask = 0; // CHG_ bits
    uint16_t repaint = 1; // 0 only in the notice a new mixer window is sent directly
    uint16_t sent = 0; // 1 once the main window has handled it
    uint16_t newSong = 0; // 1 after New or Open: receivers rebuild instead of adjusting
    uint32_t fromClock = 0; // first clock of the changed range, where one applies
    uint32_t toClock = 0; // end of a recorded range
    uint8_t reserved[2] = { 0, 0 };
};
#pragma pack(pop)

static_assert(sizeof(SongChange) == 22);

// A notice for a track, or the whole song with track -1.
[[nodiscard]] inline SongChange MakeSongChange(int16_t track, uint32_t mask)
{
    SongChange change;
    change.track = track;
    change.mask = mask;
    return change;
}

// Sends (never posts) UM_SONGCHANGED to the main window, then marks the notice sent. Window code
// only.
void NotifySongChange(SongChange& change);
