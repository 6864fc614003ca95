#pragma once
// A screen saver's program file as the build writes them: "MZ" header, "NE" header for Windows
// 3.10, the description first in the non-resident name table at 128; 512 bytes.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

inline std::vector<uint8_t> SaverFile(const std::string& description)
{
    std::vector<uint8_t> file(512, 0);
    file[0] = 'M';
    file[1] = 'Z';
    file[0x3C] = 64;
    file[64] = 'N';
    file[65] = 'E';
    file[64 + 0x2C] = 128;
    file[64 + 0x36] = 2;
    file[64 + 0x3E] = 0x0A;
    file[64 + 0x3F] = 0x03;
    file[128] = static_cast<uint8_t>(description.size());
    std::memcpy(file.data() + 129, description.data(), description.size());
    return file;
}
