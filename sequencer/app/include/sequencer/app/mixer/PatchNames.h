#pragma once
// genmidi.ini, the patch names of the Info dialog: [DEVICE] keys "0" to "128", key n naming program
// n - 1 and key 0 the entry for no program.

#include <cstddef>

inline constexpr char kPatchFileName[] = "genmidi.ini";
inline constexpr size_t kPatchPathSize = 146;

// Writes the General MIDI names into the Windows directory's genmidi.ini when there is none;
// false when it was missing and could not be written.
bool InstallPatchNames();
// The genmidi.ini beside the program's module file when there is one, else the Windows directory's;
// false when the path does not fit.
bool PatchFilePath(char (&path)[kPatchPathSize]);
