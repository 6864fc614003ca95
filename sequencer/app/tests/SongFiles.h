#pragma once
// Small song files for the program's tests, written on drive C: of the test desktop.

#include "platform/testing/TestDesktop.h"

#include <cstdint>
#include <string>
#include <vector>

// A Standard MIDI File of one track at 96 clocks per quarter and 120 beats per minute: notes 60, 62
// and 64, a quarter each, on channel 1 (0-based channel 0).
[[nodiscard]] std::vector<uint8_t> ThreeNoteSong();
// One quarter note 60 at the start of each of `bars` bars of 4/4, at 96 clocks per quarter.
[[nodiscard]] std::vector<uint8_t> BarNotesSong(int bars);
// A format 1 file at 96 clocks per quarter: each track named "Track n" on channel (n - 1) mod 16, with
// notes at its own steady pace for the bars.
[[nodiscard]] std::vector<uint8_t> ManyTrackSong(int tracks, int bars);
// The same inside a RIFF MIDI file.
[[nodiscard]] std::vector<uint8_t> RiffOf(const std::vector<uint8_t>& standard, const char* form = "RMID");

// Writes the bytes as C:\<name>; returns its DOS path.
std::string WriteSongFile(
    const platform::testing::TestDesktop& desktop, const std::string& name, const std::vector<uint8_t>& bytes);
