/*
 * Pulls one text out of an old-layout Windows program file by following offsets: the "MZ" header
 * at 0 gives the place of the "NE" header, and that gives the place of a length-prefixed name.
 * Each step returns 0 or an MDERR_ code, and the first nonzero code ends the walk, so a later step
 * can rely on what the earlier ones checked. The public function owns the file handle and closes
 * it whether or not the walk succeeds.
 */
#include "ModuleDescription.h"

#include "platform/Files.h"
#include "platform/KernelMisc.h"

#include <cstdint>
#include <cstring>

namespace dozla {

namespace {

constexpr UINT kHeaderSize = 64;
constexpr UINT kNewHeaderOffsetAt = 0x3C;
constexpr UINT kNamesOffsetAt = 0x2C;
constexpr UINT kTargetSystemAt = 0x36;
constexpr UINT kExpectedVersionAt = 0x3E;
constexpr uint8_t kWindows = 2;
constexpr uint16_t kOldestWindows = 0x0300;
constexpr UINT kNamesRead = 128;

uint16_t Word(const uint8_t* bytes, UINT at)
{
    // Low byte first: bytes 0A 03 give 0x030A. `at + 1` must lie inside the array.
    return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

uint32_t Long(const uint8_t* bytes, UINT at)
{
    return Word(bytes, at) | static_cast<uint32_t>(Word(bytes, at + 2)) << 16;
}

bool ReadAt(HFILE file, LONG offset, uint8_t* into, UINT count)
{
    // A short read counts as failure, so after true all `count` bytes are filled.
    return _llseek(file, offset, 0) == offset && _lread(file, into, count) == count;
}

// The running version as major * 256 + minor.
uint16_t RunningWindows()
{
    // GetVersion holds the major version in the low byte, so the bytes are swapped to compare as
    // numbers: 0x0A03 becomes 0x030A, which is above 0x0300.
    WORD version = LOWORD(GetVersion());
    return static_cast<uint16_t>((version & 0xFF) << 8 | version >> 8);
}

int ReadMzHeader(HFILE file, LONG fileSize, uint32_t& newHeader)
{
    uint8_t header[kHeaderSize];
    if (!ReadAt(file, 0, header, sizeof header))
        return MDERR_READ;
    if (header[0] != 'M' || header[1] != 'Z')
        return MDERR_FORMAT;
    newHeader = Long(header, kNewHeaderOffsetAt);
    // The size is tested before the unsigned subtraction, which would wrap below 64. In a file of
    // 1000 bytes the last offset accepted is 936, leaving room for a whole header.
    if (newHeader < kHeaderSize || fileSize < LONG(kHeaderSize) || newHeader > uint32_t(fileSize) - kHeaderSize)
        return MDERR_HEADER;
    return 0;
}

int ReadNeHeader(HFILE file, uint32_t at, uint32_t& names)
{
    uint8_t header[kHeaderSize];
    if (!ReadAt(file, static_cast<LONG>(at), header, sizeof header))
        return MDERR_READ;
    if (header[0] != 'N' || header[1] != 'E')
        return MDERR_FORMAT;
    if (header[kTargetSystemAt] != kWindows)
        return MDERR_HEADER;
    uint16_t expected = Word(header, kExpectedVersionAt);
    if (expected < kOldestWindows || expected > RunningWindows())
        return MDERR_WINVER;
    names = Long(header, kNamesOffsetAt);
    return names ? 0 : MDERR_NODESC;
}

int ReadDescription(HFILE file, LPSTR buffer, int bufferSize)
{
    LONG fileSize = _llseek(file, 0, 2);
    if (fileSize == HFILE_ERROR)
        return MDERR_READ;
    uint32_t newHeader = 0;
    if (int error = ReadMzHeader(file, fileSize, newHeader))
        return error;
    uint32_t names = 0;
    if (int error = ReadNeHeader(file, newHeader, names))
        return error;
    uint8_t table[kNamesRead];
    // An offset above INT32_MAX would turn negative in the cast to LONG.
    if (names > INT32_MAX || !ReadAt(file, static_cast<LONG>(names), table, sizeof table))
        return MDERR_READ;
    // The first byte is the name's length. A 128-byte buffer takes at most 127 characters, just
    // what the table holds behind that byte; a longer name leaves the buffer empty and the result
    // still 0.
    int length = table[0];
    if (length < bufferSize) {
        std::memcpy(buffer, table + 1, static_cast<size_t>(length));
        buffer[length] = '\0';
    }
    return 0;
}

} // namespace

int ReadModuleDescription(LPCSTR fileName, LPSTR buffer, int bufferSize)
{
    // Emptied before the file is opened, so each error return leaves an empty string.
    if (bufferSize > 0)
        buffer[0] = '\0';
    OFSTRUCT info {};
    HFILE file = OpenFile(fileName, &info, OF_READ);
    if (file == HFILE_ERROR)
        return MDERR_OPEN;
    int result = ReadDescription(file, buffer, bufferSize);
    _lclose(file);
    return result;
}

} // namespace dozla
