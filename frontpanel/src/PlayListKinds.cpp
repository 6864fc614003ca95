/*
 * Holds the two tables that let one list class serve both wave and MIDI files. Each kind's Auto
 * flag lives here once for the program: a list reads it through the table's pointer and it is
 * changed through the table's setter, so lists of one kind share the setting.
 */
#include "PlayListKinds.h"

#include "FrontPanel.h"
#include "PlayListFile.h"
#include "PlayerEngine.h"

namespace {

int16_t g_waveAutoAudition = 0;
int16_t g_midiAutoAudition = 0;

void SetWaveAuto(int16_t value)
{
    g_waveAutoAudition = value;
}

void SetMidiAuto(int16_t value)
{
    g_midiAutoAudition = value;
}

} // namespace

const FileListKind kWaveFileList { "Wave (*.wav)|*.wav|Voc (*.voc)|*.voc|All files (*.*)|*.*|",
    "Sound Play List (*.zsl)|*.zsl|All files(*.*)|*.*|", kDatPlayer, &g_waveAutoAudition, &SetWaveAuto,
    kWaveListExtension, "DAT  Playlist" };
const FileListKind kMidiFileList {
    "MIDI (*.mid)|*.mid|RIFF (*.rmi)|*.rmi|MIDI Kesmotron (*.ksm)|*.ksm|All files (*.*)|*.*|",
    "MIDI Play List (*.zml)|*.zml|All files (*.*)|*.*|", kMidiPlayer, &g_midiAutoAudition, &SetMidiAuto,
    kMidiListExtension, "MIDI Playlist" };

// The kind is kept by reference and must outlive the list; the two tables here last as long as the
// program.
KindPlayList::KindPlayList(PlayerEngine* engine, HINSTANCE instance, const FileListKind& kind)
    : FilePlayList(engine, instance)
    , m_kind(kind)
{
}

AutoSetter KindPlayList::AutoCallback()
{
    // Asking for the setter also stops the engine, so this is no plain getter.
    m_engine->Stop();
    return m_kind.setAuto;
}
