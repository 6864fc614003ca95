#pragma once
// The test that tells a song file's container before it is read: a RIFF MIDI file is entered up to
// its Standard MIDI File, and what follows must be a Standard MIDI File header.

#include "sequencer/songfile/BufReader.h"

#include <cstdint>

enum class ContainerKind {
    Midi, // the reader stands at "MThd"
    NoMidiData, // a RIFF file without the RMID form
    UnknownType, // neither a RIFF MIDI file nor a Standard MIDI File
};

// Sets the format byte to kFormatTesting while it runs, then to kFormatRiff or kFormatStandard for a
// MIDI file; for any other file it stays kFormatTesting.
[[nodiscard]] ContainerKind RunContainerTest(BufReader& reader, uint8_t& format);
