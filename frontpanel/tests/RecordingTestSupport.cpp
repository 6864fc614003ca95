/*
 * Makes the samples a scripted input device delivers and the wave file bytes to expect from them,
 * appending numbers low byte first. The file functions map a DOS path to a host path and answer
 * empty or false on failure, so ReadDosFile cannot tell a missing file from an empty one.
 */
#include "RecordingTestSupport.h"

#include "platform/Drives.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace frontpanel::testing {

namespace {

    void Put16(std::vector<uint8_t>& out, uint16_t value)
    {
        out.push_back(static_cast<uint8_t>(value));
        out.push_back(static_cast<uint8_t>(value >> 8));
    }

    void Put32(std::vector<uint8_t>& out, uint32_t value)
    {
        Put16(out, static_cast<uint16_t>(value));
        Put16(out, static_cast<uint16_t>(value >> 16));
    }

    // The parameter takes arrays of five characters, so a literal of another length does not
    // compile; its closing zero is not written.
    void PutTag(std::vector<uint8_t>& out, const char (&tag)[5])
    {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<uint8_t>(tag[i]));
    }

} // namespace

std::vector<uint8_t> ScriptedSamples(size_t bytes)
{
    constexpr int kPeriod = 100;
    constexpr int kPeak = 24000;
    std::vector<uint8_t> out;
    out.reserve(bytes + 4);
    for (int frame = 0; out.size() < bytes; ++frame) {
        const int phase = frame % kPeriod;
        const int up = phase < kPeriod / 2 ? phase : kPeriod - phase;
        // The value of up climbs from 0 to 50 and back, which takes left from -24000 at phase 0
        // through 0 at phase 25 to 24000 at phase 50.
        const int left = up * 4 * kPeak / kPeriod - kPeak;
        Put16(out, static_cast<uint16_t>(static_cast<int16_t>(left)));
        Put16(out, static_cast<uint16_t>(static_cast<int16_t>(-left / 2)));
    }
    // Whole frames of 4 bytes were added, so a request for 10 bytes is cut back from 12.
    out.resize(bytes);
    return out;
}

platform::testing::WaveInDeviceSpec ScriptedInput(std::vector<uint8_t> samples, MMRESULT openError)
{
    platform::testing::WaveInDeviceSpec spec;
    spec.name = "Scripted In";
    spec.samples = std::move(samples);
    spec.openError = openError;
    return spec;
}

std::vector<uint8_t> ExpectedTakeFile(std::span<const uint8_t> samples)
{
    const auto size = static_cast<uint32_t>(samples.size());
    std::vector<uint8_t> out;
    PutTag(out, "RIFF");
    // The RIFF size leaves out its own 8-byte header: 4 for WAVE, 24 for the fmt chunk and 8 for
    // the data header make 36.
    Put32(out, 36 + size);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1); // PCM
    Put16(out, 2); // channels
    Put32(out, 22050); // samples a second
    Put32(out, 88200); // bytes a second
    Put16(out, 4); // bytes a sample frame
    Put16(out, 16); // bits a sample
    PutTag(out, "data");
    Put32(out, size);
    out.insert(out.end(), samples.begin(), samples.end());
    return out;
}

std::vector<uint8_t> ReadDosFile(LPCSTR path)
{
    const auto host = platform::DosPathToHost(path);
    if (!host)
        return {};
    std::ifstream in(*host, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

bool DosFileExists(LPCSTR path)
{
    const auto host = platform::DosPathToHost(path);
    std::error_code error;
    return host && std::filesystem::is_regular_file(*host, error);
}

std::vector<std::string> BoxTexts(const platform::testing::TestDesktop& desktop)
{
    std::vector<std::string> texts;
    for (const auto& box : desktop.MessageBoxes())
        texts.push_back(box.text);
    return texts;
}

std::vector<std::string> TemporaryFiles(const platform::testing::TestDesktop& desktop)
{
    std::vector<std::string> names;
    std::error_code error;
    // With the error code a missing folder gives no entries instead of an exception. The names
    // come in no fixed order.
    for (const auto& entry : std::filesystem::directory_iterator(desktop.DriveC() / "TEMP", error))
        names.push_back(entry.path().filename().string());
    return names;
}

} // namespace frontpanel::testing
