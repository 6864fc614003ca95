/*
 * Writes a numbered list of the 128 General MIDI program names to a file in the Windows directory
 * and works out which copy of that file a reader should use. InstallPatchNames creates the list
 * there unless a file already stands under that name. PatchFilePath prefers a file beside the
 * program and otherwise hands back the Windows directory path, built by the same helper the
 * installer uses, so both agree on the place. Nothing is cached: each call builds the path and
 * looks at the disk again.
 */
#include "sequencer/app/mixer/PatchNames.h"

#include "platform/Drives.h"
#include "platform/Files.h"
#include "platform/Strings.h"
#include "platform/Tasks.h"
#include "rack/ProgramInstance.h"

#include <cstring>
#include <string>

namespace {

// The General MIDI program names, program 0 first.
constexpr const char* kGeneralMidiNames[128] = {
    "Acoustic Grand Piano", "Bright Acoustic Piano", "Electric Grand Piano", "Honky-tonk Piano",
    "Electric Piano 1", "Electric Piano 2", "Harpsichord", "Clavinet",
    "Celesta", "Glockenspiel", "Music Box", "Vibraphone",
    "Marimba", "Xylophone", "Tubular Bells", "Dulcimer",
    "Drawbar Organ", "Percussive Organ", "Rock Organ", "Church Organ",
    "Reed Organ", "Accordion", "Harmonica", "Tango Accordion",
    "Acoustic Guitar (nylon)", "Acoustic Guitar (steel)", "Electric Guitar (jazz)", "Electric Guitar (clean)",
    "Electric Guitar (muted)", "Overdriven Guitar", "Distortion Guitar", "Guitar Harmonics",
    "Acoustic Bass", "Electric Bass (finger)", "Electric Bass (pick)", "Fretless Bass",
    "Slap Bass 1", "Slap Bass 2", "Synth Bass 1", "Synth Bass 2",
    "Violin", "Viola", "Cello", "Contrabass",
    "Tremolo Strings", "Pizzicato Strings", "Orchestral Harp", "Timpani",
    "String Ensemble 1", "String Ensemble 2", "Synth Strings 1", "Synth Strings 2",
    "Choir Aahs", "Voice Oohs", "Synth Voice", "Orchestra Hit",
    "Trumpet", "Trombone", "Tuba", "Muted Trumpet",
    "French Horn", "Brass Section", "Synth Brass 1", "Synth Brass 2",
    "Soprano Sax", "Alto Sax", "Tenor Sax", "Baritone Sax",
    "Oboe", "English Horn", "Bassoon", "Clarinet",
    "Piccolo", "Flute", "Recorder", "Pan Flute",
    "Blown Bottle", "Shakuhachi", "Whistle", "Ocarina",
    "Lead 1 (square)", "Lead 2 (sawtooth)", "Lead 3 (calliope)", "Lead 4 (chiff)",
    "Lead 5 (charang)", "Lead 6 (voice)", "Lead 7 (fifths)", "Lead 8 (bass + lead)",
    "Pad 1 (new age)", "Pad 2 (warm)", "Pad 3 (polysynth)", "Pad 4 (choir)",
    "Pad 5 (bowed)", "Pad 6 (metallic)", "Pad 7 (halo)", "Pad 8 (sweep)",
    "FX 1 (rain)", "FX 2 (soundtrack)", "FX 3 (crystal)", "FX 4 (atmosphere)",
    "FX 5 (brightness)", "FX 6 (goblins)", "FX 7 (echoes)", "FX 8 (sci-fi)",
    "Sitar", "Banjo", "Shamisen", "Koto",
    "Kalimba", "Bagpipe", "Fiddle", "Shanai",
    "Tinkle Bell", "Agogo", "Steel Drums", "Woodblock",
    "Taiko Drum", "Melodic Tom", "Synth Drum", "Reverse Cymbal",
    "Guitar Fret Noise", "Breath Noise", "Seashore", "Bird Tweet",
    "Telephone Ring", "Helicopter", "Applause", "Gunshot",
};

bool WindowsPatchPath(char (&path)[kPatchPathSize])
{
    const UINT length = GetWindowsDirectory(path, sizeof path);
    // A buffer that is too small makes GetWindowsDirectory return the size it needs, so this test
    // catches that as well. The 1 is for the backslash, and sizeof counts the name's terminating
    // zero. Both appends below rely on this check, since lstrcat knows no bounds.
    if (length == 0 || length + 1 + sizeof kPatchFileName > sizeof path)
        return false;
    lstrcat(path, "\\");
    lstrcat(path, kPatchFileName);
    return true;
}

bool Exists(LPCSTR path)
{
    // OF_EXIST closes the file again by itself, so no handle is left to close.
    OFSTRUCT info;
    return OpenFile(path, &info, OF_EXIST) != HFILE_ERROR;
}

} // namespace

// A true result promises a complete path, not a file: the fallback is returned without a look at
// the disk.
bool PatchFilePath(char (&path)[kPatchPathSize])
{
    const int length = GetModuleFileName(ProgramInstance(), path, sizeof path);
    int cut = length;
    // Stops just behind the last backslash: for C:\SEQ\APP.EXE cut becomes 7, and the file name is
    // written from index 7.
    while (cut > 0 && path[cut - 1] != '\\')
        --cut;
    if (length > 0 && cut + sizeof kPatchFileName <= sizeof path) {
        path[cut] = '\0';
        lstrcat(path, kPatchFileName);
        if (Exists(path))
            return true;
    }
    // Installs without a list of their own read the one first start put in the Windows directory.
    return WindowsPatchPath(path);
}

bool InstallPatchNames()
{
    char path[kPatchPathSize] = {};
    if (!WindowsPatchPath(path))
        return false;
    // An existing list is kept as it is, whatever it holds.
    if (Exists(path))
        return true;
    std::string text = "[DEVICE]\r\n0=\r\n";
    // Keys count from 1 but the table from 0: the first line is 1=Acoustic Grand Piano, the last
    // 128=Gunshot.
    for (int n = 1; n <= 128; ++n)
        text += std::to_string(n) + "=" + kGeneralMidiNames[n - 1] + "\r\n";
    const HFILE file = _lcreat(path, 0);
    if (file == HFILE_ERROR)
        return false;
    const bool written = _lwrite(file, text.data(), static_cast<UINT>(text.size())) == text.size();
    _lclose(file);
    // A cut-off list would stand for good, since only a missing one is written: the next start tries again.
    if (!written) {
        OFSTRUCT info;
        OpenFile(path, &info, OF_DELETE);
    }
    return written;
}
