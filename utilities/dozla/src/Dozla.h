#pragma once
// DOZLA, the audio screen saver: its program-wide state and the pieces its exported procedures use.

#include "SongList.h"
#include "platform/Mci.h"
#include "platform/Messages.h"

namespace dozla {

struct SaverTable;

constexpr const char* kIniFile = "control.ini";
constexpr const char* kSection = "Screen Saver.Qor";
constexpr int kSettingSize = 100; // "Saver": 99 characters read
// "Midi": as many characters as setup writes (199), so the path it keeps is read whole.
constexpr int kMidiSize = 200;
// Browse's choice fits what setup keeps.
constexpr int kBrowseBufferSize = kMidiSize;

struct Program {
    HINSTANCE instance;
    HWND activeAtStart;
    HWND notifyWindow;     // the hidden window hearing the music's notifications
    HWND saverWindow;      // the other saver's window while it is subclassed
    WNDPROC savedProc = nullptr;
    MCIDEVICEID device = 0;
    bool songOpen = false;
    SongList songs;
    SaverTable* savers = nullptr; // while the setup dialog is open
    DWORD filterIndex = 1;
    char browseFile[kBrowseBufferSize] = "";
    char browseTitle[kBrowseBufferSize] = "";
};

extern Program g_program;

// "/c" runs the setup dialog, "/s" the saver; case counts.
enum class SaverCommand { Setup, Run, None };
[[nodiscard]] SaverCommand ParseSaverCommand(LPCSTR commandLine);

void ReadSetting(LPCSTR key, LPSTR value, int size);

// The music (through the "sequencer" device, notifications to `window`).
void PlayMidiFile(HWND window, LPCSTR path);
void CloseSequencer();
void StopMusic();
void PlayNextSong();
void StartMusic();

// The run with "/s".
[[nodiscard]] bool CreateSaverWindow();
void StartChainedSaver();
void RunSaverLoop();
void EndSaverRun();

// The setup dialog with "/c".
void RunSetupDialog(HWND owner);

LRESULT MYWNDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT SUBPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
BOOL DLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace dozla
