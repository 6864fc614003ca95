// How loud the software synthesizer plays against the other sources at the same mixer levels: a
// typical and a dense General MIDI song rendered offline, a half-scale sine on the wave output and
// the demo disc's CD tones, with the card at full and at the mixer's Default (line and master at
// level 80). Prints root mean square and peak, full scale 1.
//   synth_level_bench [DISC_FOLDER]   the folder of tone1.wav; the demo discs beside the program

#include "platform/testing/SynthLevels.h"
#include "platform/testing/TestDesktop.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

using platform::testing::SoundLevel;

using platform::testing::kMixerDefaultScale;
constexpr size_t kWaveHeader = 44;

SoundLevel HalfScaleSine()
{
    std::vector<float> samples(44100);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<float>(0.5 * std::sin(2 * M_PI * 440.0 * double(i) / 44100.0));
    return platform::testing::LevelOf(samples);
}

// An 8-bit mono WAV file of the demo discs, as samples.
std::optional<SoundLevel> WaveFileLevel(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (bytes.size() <= kWaveHeader)
        return std::nullopt;
    std::vector<float> samples;
    for (size_t i = kWaveHeader; i < bytes.size(); ++i)
        samples.push_back(static_cast<float>(static_cast<unsigned char>(bytes[i]) - 128) / 128.0f);
    return platform::testing::LevelOf(samples);
}

void Print(const char* what, SoundLevel level)
{
    std::printf("%-16s RMS %.3f  peak %.3f   at Default: RMS %.3f  peak %.3f\n", what, level.rms, level.peak,
        level.rms * kMixerDefaultScale, level.peak * kMixerDefaultScale);
}

} // namespace

int main(int argc, char** argv)
{
    const std::filesystem::path discs = argc > 1
        ? std::filesystem::path(argv[1])
        : std::filesystem::read_symlink("/proc/self/exe").parent_path() / "discs";
    platform::testing::TestDesktop desktop;
    std::string error;
    const auto typical = platform::testing::RenderedSongLevel(platform::testing::TypicalGmSong(), error);
    const auto dense = platform::testing::RenderedSongLevel(platform::testing::DenseGmSong(), error);
    if (!typical || !dense) {
        std::fprintf(stderr, "synth_level_bench: %s\n", error.c_str());
        return 1;
    }
    std::printf("card at full                                at Default (x%.3f)\n", kMixerDefaultScale);
    Print("typical GM song", *typical);
    Print("dense GM song", *dense);
    Print("half-scale wave", HalfScaleSine());
    if (const auto cd = WaveFileLevel(discs / "tone1.wav"))
        Print("CD tones", *cd);
    else
        std::printf("CD tones         no %s\n", (discs / "tone1.wav").c_str());
    return 0;
}
