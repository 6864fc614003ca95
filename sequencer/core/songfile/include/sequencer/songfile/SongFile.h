#pragma once
// Loading a song file into the song and saving the song to a file: the entry points the song document
// and the song tool use.

#include "sequencer/songfile/BufReader.h"
#include "sequencer/songfile/SongFileCodes.h"

#include "platform/Types.h"

#include <cstdint>

class Song;

// Reads the file from the reader, which stands at "MThd" (after RunContainerTest), into the song, which
// must be empty. LOAD_OK; LOAD_FAILED when the reader is not open or something could not be made;
// LOAD_INVALID for data that is not a song. The format byte becomes kFormatOwn when the file carries
// own records. The reader is left open.
[[nodiscard]] uint8_t LoadSongFile(BufReader& reader, Song& song, uint8_t& format);

// Writes the song to the path in the kind the format byte names. SAVE_OK, or SAVE_NOT_CREATED when the
// file could not be written, in which case a file that was there before is left as it was.
[[nodiscard]] uint8_t SaveSongFile(LPCSTR path, uint8_t format, Song& song);
