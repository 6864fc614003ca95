#pragma once
// Fixture of the song file tests: the core's fixture (a fresh test desktop, the engine loaded and
// bound, the engine client block with its song registered as the core's client), with helpers that make
// files from bytes, load them, and list what the song then holds.

#include "CoreTest.h"
#include "StoredEvents.h"

#include "sequencer/songfile/SongFileCodes.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

// Bytes from hexadecimal text: pairs of digits, with blanks, line breaks and '#' comments to the end
// of the line ignored.
[[nodiscard]] Bytes FromHex(const std::string& text);
// A fixture file's bytes; a ".hex" fixture is read as hexadecimal text.
[[nodiscard]] Bytes FixtureBytes(const std::string& name);
// Bytes in the order given, for building files: Concat({HeaderChunk(...), TrackChunk(...)}).
[[nodiscard]] Bytes Concat(const std::vector<Bytes>& parts);
// A Standard MIDI File header, and a track chunk around event bytes.
[[nodiscard]] Bytes HeaderChunk(uint16_t format, uint16_t chunks, uint16_t division);
[[nodiscard]] Bytes TrackChunk(const Bytes& events);

class SongFileTest : public CoreTest {
protected:
    // Empties the song as the document does before it loads, at the resolution.
    void NewSong(uint16_t ppq = 192);
    // Loads the bytes from memory after the container test, as the document does; the format byte
    // comes back in m_format.
    [[nodiscard]] uint8_t LoadBytes(const Bytes& bytes, uint16_t ppq = 192);
    // Saves the song into a file of the test drive and returns its bytes.
    [[nodiscard]] Bytes SaveBytes(uint8_t saveFormat);
    // The events of the track at the index (none for an empty slot).
    [[nodiscard]] std::vector<StoredEvent> TrackEvents(int16_t index);
    // A host path on the test drive, and the DOS path of a file name there.
    [[nodiscard]] std::filesystem::path HostPath(const std::string& name) const;
    [[nodiscard]] static std::string DosPath(const std::string& name) { return "C:\\" + name; }

    uint8_t m_format = 0;
};
