#pragma once
// The program's long-lived objects, reachable from each other's code: made at start-up, kept for
// the whole run. Any of them is null before start-up has made it.

#include "platform/Messages.h"

class RecentFiles;
class SlaveLink;
class Song;
class SongDocument;

struct SequencerObjects {
    SongDocument* document = nullptr;
    SlaveLink* slave = nullptr;
    RecentFiles* recent = nullptr;
};

[[nodiscard]] SequencerObjects& Objects();
// The song of the engine client block.
[[nodiscard]] Song& TheSong();
