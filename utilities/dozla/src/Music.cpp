// The music: songs played one after another through the "sequencer" device.

#include "Dozla.h"

namespace dozla {

namespace {

// A song shorter than this is opened, closed again and never played.
constexpr DWORD kShortestSongMs = 1000;

} // namespace

// `songOpen` is set only once playing has begun, so the exits between opening and that point close
// the device themselves. `g_program.device` is overwritten here, which is why PlayNextSong closes
// the previous song first.
void PlayMidiFile(HWND window, LPCSTR path)
{
    if (!path || !*path)
        return;
    MCI_OPEN_PARMS open {};
    open.dwCallback = window.value;
    open.lpstrDeviceType = "sequencer";
    open.lpstrElementName = path;
    if (mciSendCommand(0, MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_ELEMENT, reinterpret_cast<DWORD_PTR>(&open)) != 0)
        return;
    g_program.device = open.wDeviceID;
    MCI_SET_PARMS set {};
    // The length is reported in the device's current time format, so this must precede the query
    // for the comparison with kShortestSongMs to be in milliseconds.
    set.dwTimeFormat = MCI_FORMAT_MILLISECONDS;
    (void)mciSendCommand(g_program.device, MCI_SET, MCI_SET_TIME_FORMAT, reinterpret_cast<DWORD_PTR>(&set));
    MCI_STATUS_PARMS status {};
    status.dwItem = MCI_STATUS_LENGTH;
    (void)mciSendCommand(g_program.device, MCI_STATUS, MCI_STATUS_ITEM, reinterpret_cast<DWORD_PTR>(&status));
    if (status.dwReturn < kShortestSongMs) {
        (void)mciSendCommand(g_program.device, MCI_CLOSE, MCI_WAIT, 0);
        return;
    }
    MCI_PLAY_PARMS play {};
    play.dwCallback = window.value;
    if (mciSendCommand(g_program.device, MCI_PLAY, MCI_NOTIFY, reinterpret_cast<DWORD_PTR>(&play)) != 0) {
        (void)mciSendCommand(g_program.device, MCI_CLOSE, 0, 0);
        return;
    }
    g_program.songOpen = true;
}

// A repeated call does nothing, as `songOpen` is cleared. MCI_WAIT holds each command until it is
// done, so the next open does not overlap the close.
void CloseSequencer()
{
    if (!g_program.songOpen)
        return;
    MCI_GENERIC_PARMS generic {};
    (void)mciSendCommand(g_program.device, MCI_STOP, MCI_WAIT, reinterpret_cast<DWORD_PTR>(&generic));
    (void)mciSendCommand(g_program.device, MCI_CLOSE, MCI_WAIT, reinterpret_cast<DWORD_PTR>(&generic));
    g_program.songOpen = false;
}

// With the list emptied, a later PlayNextSong gets null from NextSong and plays nothing.
void StopMusic()
{
    CloseSequencer();
    FreeSongList(g_program.songs);
}

// With a single song the index steps from 0 to 1 and wraps to 0, so the same file is closed and
// opened again.
void PlayNextSong()
{
    CloseSequencer();
    PlayMidiFile(g_program.notifyWindow, NextSong(g_program.songs));
}

void StartMusic()
{
    char midi[kMidiSize];
    ReadSetting("Midi", midi, sizeof midi);
    LoadSongList(g_program.songs, midi);
    PlayMidiFile(g_program.notifyWindow, NextSong(g_program.songs));
}

} // namespace dozla
