#pragma once
// A headless desktop on virtual time with the engine library loaded and one song held as the sequencer
// holds it, inside its engine client block: enough to read and write song files outside the program.
// Its drive C: is a temporary folder of its own, so no user's settings are read or written.
//
// One host at a time; the calling thread becomes its task.

#include "sequencer/songfile/BufReader.h"

#include "platform/Types.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

class Song;
struct EngineClient;

namespace platform {
class Desktop;
}

struct SongLoad {
    uint8_t result = 0; // LOAD_OK, LOAD_FAILED or LOAD_INVALID
    uint8_t format = 0; // the document's format byte afterwards
    std::string reason; // why it failed; empty on LOAD_OK
};

class SongHost {
public:
    SongHost();
    ~SongHost();
    SongHost(const SongHost&) = delete;
    SongHost& operator=(const SongHost&) = delete;

    // False, with Error() telling why, when the engine could not be loaded or the song not made.
    [[nodiscard]] bool Ready() const { return m_client != nullptr; }
    [[nodiscard]] const std::string& Error() const { return m_error; }
    [[nodiscard]] Song& TheSong();

    // Empties the song for a new document at the resolution.
    void NewSong(uint16_t ppq);
    // Runs the container test and loads the file as the song document does: the song is emptied first,
    // and again when the load fails.
    [[nodiscard]] SongLoad Load(BufReader& reader, uint16_t ppq);

private:
    std::filesystem::path m_driveC;
    std::unique_ptr<platform::Desktop> m_desktop;
    HINSTANCE m_engine {};
    EngineClient* m_client = nullptr;
    std::string m_error;
};

// The DOS form of a host path (its Z: form unless it lies on drive C:); empty when it has none.
[[nodiscard]] std::string DosPathOf(const std::filesystem::path& hostPath);
