#pragma once
// A buffered reader over a song file opened read-only, or over bytes already in memory. It is the one
// cursor through which song files are read: it knows the length of what it reads, so no declared
// length inside the file is trusted further than the bytes that are really there.

#include "platform/Files.h"
#include "platform/Types.h"

#include <cstdint>

class BufReader {
public:
    // Opens the file read-only and takes a buffer from the engine's heap; without either the reader
    // is not open.
    explicit BufReader(LPCSTR path);
    // Reads the given bytes, which must outlive the reader; takes no buffer.
    BufReader(const uint8_t* bytes, uint32_t size);
    ~BufReader();
    BufReader(const BufReader&) = delete;
    BufReader& operator=(const BufReader&) = delete;

    [[nodiscard]] bool IsOpen() const { return m_file != HFILE_ERROR || m_buffer != nullptr; }

    // Copies count bytes; returns count, or 0 as soon as the data ends (bytes already copied then
    // are not counted).
    [[nodiscard]] uint16_t Read(void* destination, uint16_t count);
    // One byte; false at the end of the data, with nothing read and the position unchanged.
    [[nodiscard]] bool ReadByte(uint8_t& byte)
    {
        if (m_index < m_loaded) {
            byte = m_buffer[m_index++];
            return true;
        }
        return RefillAndRead(byte);
    }

    // Moves by a signed amount, never before the start; returns the new position.
    uint32_t Seek(int32_t relative);
    // Moves forward over count bytes; false, standing at the end, when fewer remain.
    [[nodiscard]] bool Skip(uint32_t count);
    // Whether a move stays inside the loaded bytes.
    [[nodiscard]] bool IsInBuffer(int32_t relative) const;

    // Bytes handed out (or skipped) since the start.
    [[nodiscard]] uint32_t Position() const { return m_bufferStart + m_index; }
    // Bytes left between the position and the end of the data as it was when the reader opened.
    [[nodiscard]] uint32_t Remaining() const { return Position() < m_length ? m_length - Position() : 0; }

private:
    [[nodiscard]] bool MoveStaysInBuffer(int64_t relative) const;
    bool RefillAndRead(uint8_t& byte);
    bool Refill();
    void TakeBuffer();

    const uint8_t* m_buffer = nullptr;
    uint8_t* m_ownBuffer = nullptr; // the engine-heap buffer of a file reader
    uint32_t m_bufferSize = 0;
    HFILE m_file = HFILE_ERROR;
    uint32_t m_index = 0; // next byte in the buffer
    uint32_t m_loaded = 0; // bytes in the buffer
    uint32_t m_bufferStart = 0; // position of the buffer's first byte
    uint32_t m_length = 0;
};
