#pragma once
// The program's long-lived objects, reachable from each other's code: made at start-up, kept for
// the whole run. Any of them is null before start-up has made it.

#include "platform/Dialogs.h"
#include "platform/Messages.h"

class MixerWindow;
class RecentFiles;
class ResourceList;
class SlaveLink;
class Song;
class SongDocument;

struct SequencerObjects {
    SongDocument* document = nullptr;
    SlaveLink* slave = nullptr;
    RecentFiles* recent = nullptr;
    MixerWindow* mixer = nullptr; // null while there is none
    ResourceList* resources = nullptr;
    HFONT font; // the program's "Helv"
    bool colorDisplay = true; // the control library's FRAMECOLOR
    bool deviceDialog = false; // while the MIDI input dialog exists
    // The procedure instance of the window objects' dialog procedure that every dialog and pane
    // of the program is made with.
    DLGPROC slotProc = nullptr;
    // Shows a string of the program in the one-line help, or restores the caption for 0 and -1;
    // null while there is no one-line help.
    void (*showHelpLine)(int stringId) = nullptr;
    // Opens the help file's index for a window; null while there is no help manager.
    void (*showHelpIndex)(HWND window) = nullptr;
};

[[nodiscard]] SequencerObjects& Objects();
// The song of the engine client block.
[[nodiscard]] Song& TheSong();
