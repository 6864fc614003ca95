#pragma once
// What the recording tests share: scripted input samples, the wave file a take of them must be,
// laid out by hand, and files read back by their DOS paths.

#include "platform/Multimedia.h"
#include "platform/testing/SoundCapture.h"

#include <cstdint>
#include <span>
#include <vector>

namespace frontpanel::testing {

// A take is 22,050 Hz, 16-bit stereo.
inline constexpr size_t kTakeBytesPerSecond = 88200;

// Raw take-format bytes of a loud triangle wave, the right channel half the left, inverted.
std::vector<uint8_t> ScriptedSamples(size_t bytes);
// A scripted wave input device that delivers `samples`.
platform::testing::WaveInDeviceSpec ScriptedInput(std::vector<uint8_t> samples, MMRESULT openError = 0);
// The bytes of a PCM wave file in the take's format holding `samples`.
std::vector<uint8_t> ExpectedTakeFile(std::span<const uint8_t> samples);
// The file's bytes; empty when it cannot be read.
std::vector<uint8_t> ReadDosFile(LPCSTR path);
bool DosFileExists(LPCSTR path);

} // namespace frontpanel::testing
