#pragma once
// Reads a Standard MIDI File through a BufReader: the header, the track chunks and their events, with
// every delta rescaled to the song's resolution. What an event means is left to OnMeta and OnChannel,
// which here only step over it.
//
// Bytes are counted against the lengths the file declares, but never read past the end of the file:
// an event that needs bytes the file does not have, or a number no reader may take, ends the reading
// with READ_BAD_CHUNK.

#include "sequencer/songfile/BufReader.h"

#include <cstdint>

class SmfReader {
public:
    SmfReader(BufReader& reader, uint16_t songPpq);
    virtual ~SmfReader() = default;
    SmfReader(const SmfReader&) = delete;
    SmfReader& operator=(const SmfReader&) = delete;

    // READ_FAILED when the reader is not open; else the header and each announced track chunk, up to
    // the first result that is not READ_OK.
    [[nodiscard]] uint16_t ReadFile();
    // READ_BAD_CHUNK unless the file starts with a usable "MThd" chunk.
    [[nodiscard]] uint16_t ReadHeader();
    // READ_BAD_CHUNK unless the chunk is a whole "MTrk" chunk; else the first failing event's result.
    [[nodiscard]] virtual uint16_t ReadTrack();
    [[nodiscard]] uint16_t ReadEvent();

    [[nodiscard]] uint16_t Format() const { return m_format; }
    [[nodiscard]] uint16_t ChunkCount() const { return m_chunks; }
    [[nodiscard]] uint16_t Division() const { return m_division; }

    static constexpr uint16_t kTextLimit = 255;

protected:
    // Handle one meta event of the type, or a system-exclusive block (0xF0, 0xF7) or other system
    // byte; the reader stands at its variable-length length.
    [[nodiscard]] virtual uint16_t OnMeta(uint8_t type);
    // Handle one channel message of the running status whose first data byte has been read.
    [[nodiscard]] virtual uint16_t OnChannel(uint8_t firstData);

    // The next byte, counted in the chunk; 0 past the end of the file, which ends the reading.
    [[nodiscard]] uint8_t GetByte()
    {
        uint8_t byte = 0;
        if (!m_reader.ReadByte(byte))
            m_unreadable = true;
        return byte;
    }
    [[nodiscard]] uint16_t GetBE16();
    [[nodiscard]] uint32_t GetBE32();
    // At most five bytes holding a value of 32 bits; anything longer or larger makes the file
    // unreadable and reads as 0.
    [[nodiscard]] uint32_t GetVarLen()
    {
        // Most quantities are one or two bytes. The end of the file reads as 0, which ends the quantity.
        const uint8_t first = GetByte();
        if ((first & 0x80u) == 0)
            return first;
        const uint8_t second = GetByte();
        const uint32_t value = (first & 0x7Fu) << 7 | (second & 0x7Fu);
        return (second & 0x80u) == 0 ? value : GetLongVarLen(value);
    }
    void SkipBytes(uint32_t count);
    // Reads a text of the length into the text buffer, keeping at most kTextLimit characters.
    void GetText(uint32_t length);
    [[nodiscard]] static bool HasSecondDataByte(uint8_t status) { return (status & 0xE0u) != 0xC0u; }

    // Once the file has ended or held a malformed number, nothing further of it is read as data.
    [[nodiscard]] bool Unreadable() const { return m_unreadable; }

    uint16_t m_format = 0;
    uint16_t m_chunks = 0;
    uint16_t m_division = 0;
    // Bytes consumed in the current chunk, as far as the file has them.
    [[nodiscard]] uint32_t Consumed() const { return m_reader.Position() - m_chunkStart; }

    uint16_t m_runningStatus = 0;
    uint32_t m_clock = 0; // of the current event, in the song's clocks
    char m_text[kTextLimit + 1] = {};
    BufReader& m_reader;
    uint32_t m_remainder = 0; // of the rescaling, carried from event to event within a chunk
    uint16_t m_songPpq;

private:
    // The rest of a quantity whose first two bytes, giving the value so far, say more follow.
    [[nodiscard]] uint32_t GetLongVarLen(uint32_t high);
    // Marks the file unreadable; 0 stands for the number that could not be read.
    [[nodiscard]] uint32_t Malformed();

    uint32_t m_chunkStart = 0; // the reader's position at the current chunk's data
    uint64_t m_reciprocal = 0; // of the file's division, for rescaling
    bool m_unreadable = false;
};
