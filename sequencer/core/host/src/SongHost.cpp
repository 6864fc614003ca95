/*
 * Sets up a private drive, a desktop, the engine library and a client block holding the song, in
 * that order, and takes them down in reverse. The constructor stops at the first step that fails
 * and leaves the reason in m_error, while m_client stays null. Only with a client may the song be
 * used; Load then tests the container, empties the song and fills it from the reader.
 */
#include "sequencer/host/SongHost.h"

#include "sequencer/songfile/ContainerTest.h"
#include "sequencer/songfile/SongFile.h"

#include "sequencer/core/EngineHeap.h"
#include "sequencer/core/SequencerClient.h"

#include "engine/EngineClient.h"
#include "engine/EngineImports.h"
#include "engine/Song.h"
#include "kernel/Desktop.h"
#include "platform/Drives.h"
#include "platform/testing/MessageBoxResponder.h"

#include <new>
#include <random>

namespace {

std::filesystem::path NewDriveFolder()
{
    std::random_device random;
    std::error_code error;
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto folder = std::filesystem::temp_directory_path(error) / ("songtool-" + std::to_string(random()));
        // create_directory returns false without an error when the name is taken, so the next
        // attempt draws another number. An empty path means that all attempts failed.
        if (!error && std::filesystem::create_directory(folder, error))
            return folder;
    }
    return {};
}

} // namespace

SongHost::SongHost()
{
    m_driveC = NewDriveFolder();
    if (m_driveC.empty()) {
        m_error = "no temporary folder for drive C:";
        return;
    }
    platform::SetDriveRoot('C', m_driveC);
    // Boxes (out of memory) are printed and answered with their default button.
    platform::testing::SetMessageBoxResponder(nullptr);
    platform::DesktopOptions options;
    options.virtualTime = true;
    m_desktop = std::make_unique<platform::Desktop>(options);
    m_desktop->AttachCurrentThread("SONGTOOL");

    m_engine = LoadLibrary("KESMOENG");
    // LoadLibrary reports failure as a value below 32. If only the binding fails, the handle stays
    // in m_engine for the destructor to free.
    if (m_engine.value < 32 || !BindEngineImports(m_engine)) {
        m_error = "the engine library KESMOENG could not be loaded";
        return;
    }
    void* block = EngineAllocZeroed(sizeof(EngineClient));
    if (!block) {
        m_error = "no memory for the song";
        return;
    }
    // The block belongs to the engine's heap, so the client is constructed in place; it must be
    // destroyed by hand and returned with EngineFree, not deleted.
    m_client = new (block) EngineClient();
    SetSequencerClient(m_client);
}

SongHost::~SongHost()
{
    if (m_client) {
        // The shared pointer is cleared before the client dies, and the client goes before the
        // library whose heap holds it.
        SetSequencerClient(nullptr);
        m_client->~EngineClient();
        EngineFree(m_client);
    }
    if (m_engine.value >= 32)
        FreeLibrary(m_engine);
    if (m_desktop) {
        m_desktop->DetachCurrentThread();
        m_desktop.reset();
    }
    if (!m_driveC.empty()) {
        // Taking an error code keeps a file that cannot be removed from throwing out of the
        // destructor.
        std::error_code error;
        std::filesystem::remove_all(m_driveC, error);
    }
}

Song& SongHost::TheSong()
{
    // Needs Ready(), as m_client is null otherwise.
    return m_client->song;
}

void SongHost::NewSong(uint16_t ppq)
{
    Song& song = TheSong();
    song.Reset();
    song.ppq = ppq;
}

// A reader that is not open or a container that is turned away returns before NewSong, so the song
// held until then stays.
SongLoad SongHost::Load(BufReader& reader, uint16_t ppq)
{
    SongLoad load;
    if (!reader.IsOpen()) {
        load.result = LOAD_FAILED;
        load.reason = "the file cannot be opened";
        return load;
    }
    switch (RunContainerTest(reader, load.format)) {
    case ContainerKind::NoMidiData:
        load.result = LOAD_INVALID;
        load.reason = "the RIFF file contains no MIDI data";
        return load;
    case ContainerKind::UnknownType:
        load.result = LOAD_INVALID;
        load.reason = "unknown file type: neither a Standard MIDI File nor a RIFF MIDI file";
        return load;
    case ContainerKind::Midi:
        break;
    }
    // Kept because LoadSongFile works on the same format byte and may replace it.
    const uint8_t container = load.format;
    NewSong(ppq);
    load.result = LoadSongFile(reader, TheSong(), load.format);
    // Own records inside a RIFF file do not make it an own song file.
    if (container == kFormatRiff)
        load.format = kFormatRiff;
    if (load.result != LOAD_OK) {
        load.reason = load.result == LOAD_INVALID ? "the file contains invalid data"
                                                  : "the song could not be built (memory, or too many notes held)";
        // Drops whatever part was built before the failure and sets the resolution again.
        NewSong(ppq);
    }
    return load;
}

std::string DosPathOf(const std::filesystem::path& hostPath)
{
    std::error_code error;
    // The weak form accepts a path whose last parts do not exist yet, so a file still to be
    // written gets a DOS name too.
    const std::filesystem::path full = std::filesystem::weakly_canonical(std::filesystem::absolute(hostPath), error);
    char buffer[platform::kMaxDosPath + 1];
    if (error || !platform::HostPathToDos(full, buffer, sizeof buffer))
        return {};
    return buffer;
}
