#include "SongFiles.h"

#include <fstream>

namespace {

void Put32(std::vector<uint8_t>& bytes, uint32_t value, bool bigEndian)
{
    for (int i = 0; i < 4; ++i) {
        const int shift = bigEndian ? 24 - 8 * i : 8 * i;
        bytes.push_back(static_cast<uint8_t>(value >> shift));
    }
}

} // namespace

namespace {

std::vector<uint8_t> StandardFileOf(const std::vector<uint8_t>& track)
{
    std::vector<uint8_t> bytes = { 'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96 };
    bytes.insert(bytes.end(), { 'M', 'T', 'r', 'k' });
    Put32(bytes, static_cast<uint32_t>(track.size()), true);
    bytes.insert(bytes.end(), track.begin(), track.end());
    return bytes;
}

} // namespace

std::vector<uint8_t> BarNotesSong(int bars)
{
    // The rest of a bar after a quarter: 288 clocks, 0x82 0x20 as a variable-length number.
    const std::vector<uint8_t> restOfBar = { 0x82, 0x20 };
    std::vector<uint8_t> track;
    for (int bar = 0; bar < bars; ++bar) {
        if (bar == 0)
            track.push_back(0x00);
        else
            track.insert(track.end(), restOfBar.begin(), restOfBar.end());
        track.insert(track.end(), { 0x90, 60, 100, 0x60, 0x80, 60, 64 });
    }
    track.insert(track.end(), { 0x00, 0xFF, 0x2F, 0x00 });
    return StandardFileOf(track);
}

std::vector<uint8_t> ThreeNoteSong()
{
    const std::vector<uint8_t> track = {
        0x00,
        0x90,
        60,
        100,
        0x60,
        0x80,
        60,
        64, //
        0x00,
        0x90,
        62,
        100,
        0x60,
        0x80,
        62,
        64, //
        0x00,
        0x90,
        64,
        100,
        0x60,
        0x80,
        64,
        64, //
        0x00,
        0xFF,
        0x2F,
        0x00,
    };
    return StandardFileOf(track);
}

std::vector<uint8_t> RiffOf(const std::vector<uint8_t>& standard, const char* form)
{
    std::vector<uint8_t> bytes = { 'R', 'I', 'F', 'F' };
    Put32(bytes, static_cast<uint32_t>(4 + 8 + standard.size()), false);
    bytes.insert(bytes.end(), form, form + 4);
    bytes.insert(bytes.end(), { 'd', 'a', 't', 'a' });
    Put32(bytes, static_cast<uint32_t>(standard.size()), false);
    bytes.insert(bytes.end(), standard.begin(), standard.end());
    return bytes;
}

std::string WriteSongFile(
    const platform::testing::TestDesktop& desktop, const std::string& name, const std::vector<uint8_t>& bytes)
{
    std::ofstream(desktop.DriveC() / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return "C:\\" + name;
}
