#pragma once
// Discs for the CD player's tests, written as the simulated drive reads them, the drive set up as a
// machine that starts with one of them in the tray, and readings of the drive's request log.

#include "platform/Profile.h"
#include "platform/testing/CdRom.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace cdtest {

// Track 1 is 3:20 long, track 2 5:00 and track 3 1:00 (starts 0:02.00, 3:22.00, 8:22.00).
inline constexpr const char* kThreeTracks = "track 1 0:02.00\ntrack 2 3:22.00\ntrack 3 8:22.00\nleadout 9:22.00\n";
inline constexpr const char* kTwoTracks = "track 1 0:02.00\ntrack 2 4:10.30\nleadout 7:00.10\n";

// Ten tracks, each 1:40.10 after the one before.
inline std::string TenTracks()
{
    std::string text;
    int sector = 0;
    for (int track = 1; track <= 11; ++track) {
        int frames = sector + 150;
        char line[48];
        std::snprintf(line, sizeof line, "%s %d:%02d.%02d\n", track <= 10 ? ("track " + std::to_string(track)).c_str() : "leadout",
            frames / 4500, frames / 75 % 60, frames % 75);
        text += line;
        sector += 100 * 75 + 10;
    }
    return text;
}

// Writes the discs into `folder` and names `inTray` as the disc in the first drive when the
// machine starts; `drives` are the DOS drive numbers of the CD-ROM drives.
inline void SetUpDrive(const std::filesystem::path& folder, const std::string& inTray, unsigned drives = 1)
{
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "three.cd") << kThreeTracks;
    std::ofstream(folder / "two.cd") << kTwoTracks;
    std::ofstream(folder / "ten.cd") << TenTracks();
    WritePrivateProfileString("cdrom", "DiscFolder", folder.string().c_str(), "SYSTEM.INI");
    WritePrivateProfileString("cdrom", "Disc", inTray.c_str(), "SYSTEM.INI");
    WritePrivateProfileString("cdrom", "Drives", std::to_string(drives).c_str(), "SYSTEM.INI");
}

// The device requests (0x1510) logged since the last clear, as command and IOCTL code.
inline std::vector<std::pair<int, int>> Requests()
{
    std::vector<std::pair<int, int>> out;
    for (const auto& record : platform::testing::CdRequests())
        if (record.function == 0x1510)
            out.emplace_back(record.Command(), record.Code() == 0xFF ? -1 : record.Code());
    return out;
}

// Start sector and sector count of every PLAY AUDIO request logged since the last clear.
inline std::vector<std::pair<int32_t, int32_t>> PlayRequests()
{
    std::vector<std::pair<int32_t, int32_t>> plays;
    for (const auto& r : platform::testing::CdRequests()) {
        if (r.Command() != 0x84)
            continue;
        auto at = [&](size_t i) {
            return static_cast<int32_t>(r.request[i] | r.request[i + 1] << 8 | r.request[i + 2] << 16 | r.request[i + 3] << 24);
        };
        plays.emplace_back(at(14), at(18));
    }
    return plays;
}

inline std::pair<int32_t, int32_t> LastPlay()
{
    auto plays = PlayRequests();
    return plays.empty() ? std::pair<int32_t, int32_t>(-1, -1) : plays.back();
}

inline size_t CountCommand(int command)
{
    size_t n = 0;
    for (const auto& r : Requests())
        n += r.first == command ? 1 : 0;
    return n;
}

} // namespace cdtest
