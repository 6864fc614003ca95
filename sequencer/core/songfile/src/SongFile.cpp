/*
 * Loads a song file into an existing song and saves one back, turning reader and writer results
 * into load and save codes. Loading fills the song as it reads, so a failed load can leave part of
 * the file in it.
 */
#include "sequencer/songfile/SongFile.h"

#include "sequencer/songfile/FileReplacement.h"
#include "sequencer/songfile/SongReader.h"
#include "sequencer/songfile/SongWriter.h"

#include "sequencer/core/TrackTable.h"

#include "engine/Song.h"

uint8_t LoadSongFile(BufReader& reader, Song& song, uint8_t& format)
{
    if (!song.tracks || !song.tempoMap || !song.meterList || !song.keyList || !song.tempoOffset)
        return LOAD_FAILED;
    SongReader songReader(reader, song, format);
    switch (songReader.ReadFile()) {
    case READ_BAD_CHUNK:
        return LOAD_INVALID;
    case READ_FAILED:
        return LOAD_FAILED;
    default:
        // Tracks made after a solo record was read start out audible; the solo silences them too.
        song.tracks->UpdateAudible();
        return LOAD_OK;
    }
}

uint8_t SaveSongFile(LPCSTR path, uint8_t format, Song& song)
{
    if (!song.tracks || !song.tempoMap || !song.tempoOffset)
        return SAVE_NOT_CREATED;
    SongWriter writer(song, format);
    // The whole file is built in memory first, so a failure here leaves the file at the path
    // untouched.
    if (!writer.WriteSong())
        return SAVE_NOT_CREATED;
    return ReplaceFileBytes(path, writer.Bytes()) ? SAVE_OK : SAVE_NOT_CREATED;
}
