#pragma once
// What the recording tests share: scripted input samples, the wave file a take of them must be,
// laid out by hand, files read back by their DOS paths, and what the user was asked.

#include "platform/Multimedia.h"
#include "platform/testing/SoundCapture.h"
#include "platform/testing/TestDesktop.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace frontpanel::testing {

// A take is 22,050 Hz, 16-bit stereo.
inline constexpr size_t kTakeBytesPerSecond = 88200;
// The wave engine's question about a take not saved yet.
inline constexpr const char* kTakeQuestion = "The recording has not been saved.\nDo you want to save it?";

// Raw take-format bytes of a loud triangle wave, the right channel half the left, inverted.
std::vector<uint8_t> ScriptedSamples(size_t bytes);
// A scripted wave input device that delivers `samples`.
platform::testing::WaveInDeviceSpec ScriptedInput(std::vector<uint8_t> samples, MMRESULT openError = 0);
// The bytes of a PCM wave file in the take's format holding `samples`.
std::vector<uint8_t> ExpectedTakeFile(std::span<const uint8_t> samples);
// The file's bytes; empty when it cannot be read.
std::vector<uint8_t> ReadDosFile(LPCSTR path);
bool DosFileExists(LPCSTR path);
// The texts of the message boxes shown so far.
std::vector<std::string> BoxTexts(const platform::testing::TestDesktop& desktop);
// The names of the files left in C:\TEMP.
std::vector<std::string> TemporaryFiles(const platform::testing::TestDesktop& desktop);

} // namespace frontpanel::testing
