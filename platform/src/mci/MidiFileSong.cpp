/*
 * Turns the bytes of a MIDI file, bare or wrapped in RIFF, into one list of messages timed in
 * milliseconds. ReadTrack gathers each track's messages and tempo changes by tick;
 * ReadStandardFile then merges the tracks by sorting, and TickClock converts ticks to time. The
 * conversion has to wait until every track is read, since a tempo change in one track governs the
 * others. Data that is cut short or malformed gives nullopt, not part of a song.
 */
#include "mci/MidiFileSong.h"

#include <algorithm>
#include <string_view>

namespace platform::mci {

namespace {

// Microseconds per quarter note, or 120 quarters a minute; in force until the first tempo change.
constexpr uint32_t kDefaultTempoUs = 500000;
constexpr uint8_t kMeta = 0xFF;
constexpr uint8_t kMetaTempo = 0x51;
constexpr uint8_t kMetaEndOfTrack = 0x2F;
constexpr uint8_t kSysEx = 0xF0;
constexpr uint8_t kSysExContinue = 0xF7;

// Big-endian reads over the file's bytes; each says whether its bytes were there.
class BigEndianCursor {
public:
    explicit BigEndianCursor(std::span<const uint8_t> bytes)
        : m_bytes(bytes)
    {
    }
    [[nodiscard]] bool AtEnd() const { return m_pos >= m_bytes.size(); }
    // Each read checks this before it moves, so the position never passes the end and the
    // subtraction cannot wrap.
    [[nodiscard]] size_t Remaining() const { return m_bytes.size() - m_pos; }
    // Holds at most four bytes' worth. The bytes 01 E0 give 480; when too few are left, nothing is
    // taken.
    [[nodiscard]] std::optional<uint32_t> Number(size_t width)
    {
        if (Remaining() < width)
            return std::nullopt;
        uint32_t value = 0;
        for (size_t i = 0; i < width; ++i)
            value = (value << 8) | m_bytes[m_pos++];
        return value;
    }
    [[nodiscard]] std::optional<uint32_t> U32LittleEndian()
    {
        if (Remaining() < 4)
            return std::nullopt;
        // The top byte is widened to unsigned first, as shifting it as an int could run into the
        // sign bit.
        uint32_t value = m_bytes[m_pos] | (m_bytes[m_pos + 1] << 8) | (m_bytes[m_pos + 2] << 16)
            | (static_cast<uint32_t>(m_bytes[m_pos + 3]) << 24);
        m_pos += 4;
        return value;
    }
    [[nodiscard]] std::optional<uint32_t> VariableLength()
    {
        uint32_t value = 0;
        // Seven bits a byte, with the high bit set on all but the last: 81 48 gives 1 * 128 + 72 =
        // 200. A fourth byte that still asks for another is refused.
        for (int i = 0; i < 4; ++i) {
            auto byte = Number(1);
            if (!byte)
                return std::nullopt;
            value = (value << 7) | (*byte & 0x7F);
            if (!(*byte & 0x80))
                return value;
        }
        return std::nullopt;
    }
    [[nodiscard]] std::optional<std::span<const uint8_t>> Bytes(size_t count)
    {
        if (Remaining() < count)
            return std::nullopt;
        auto part = m_bytes.subspan(m_pos, count);
        m_pos += count;
        return part;
    }
    // The bytes are consumed even when they differ, so a failed match cannot be retried with
    // another tag.
    [[nodiscard]] bool Tag(std::string_view tag)
    {
        auto bytes = Bytes(tag.size());
        return bytes && std::equal(bytes->begin(), bytes->end(), tag.begin());
    }

private:
    std::span<const uint8_t> m_bytes;
    size_t m_pos = 0;
};

// The message is packed with the status in the low byte, the first data byte above it and the
// second above that.
struct TickMessage {
    uint32_t tick;
    DWORD message;
};
struct TempoChange {
    uint32_t tick;
    uint32_t usPerQuarter;
};

// Shared by all tracks of a file; the end tick is that of the longest one.
struct Gathered {
    std::vector<TickMessage> messages;
    std::vector<TempoChange> tempos;
    uint32_t endTick = 0;
};

size_t DataBytes(uint8_t status)
{
    // Program changes and channel pressure carry one data byte, other channel messages two.
    uint8_t kind = status & 0xF0;
    return kind == 0xC0 || kind == 0xD0 ? 1 : 2;
}

// One track's events; the messages of a track keep their order among equal ticks.
bool ReadTrack(std::span<const uint8_t> data, Gathered& out)
{
    BigEndianCursor track(data);
    uint32_t tick = 0;
    uint8_t running = 0;
    while (!track.AtEnd()) {
        auto delta = track.VariableLength();
        auto first = track.Number(1);
        if (!delta || !first)
            return false;
        // Times in the file are distances from the event before, so they are summed, even for
        // events that are not kept.
        tick += *delta;
        uint8_t status = static_cast<uint8_t>(*first);
        if (status == kMeta) {
            auto type = track.Number(1);
            auto length = track.VariableLength();
            if (!type || !length)
                return false;
            auto body = track.Bytes(*length);
            if (!body)
                return false;
            // Three bytes of microseconds per quarter: 07 A1 20 is 500000.
            if (*type == kMetaTempo && body->size() == 3)
                out.tempos.push_back({ tick, static_cast<uint32_t>((*body)[0] << 16 | (*body)[1] << 8 | (*body)[2]) });
            if (*type == kMetaEndOfTrack)
                break;
            continue;
        }
        if (status == kSysEx || status == kSysExContinue) {
            auto length = track.VariableLength();
            if (!length || !track.Bytes(*length))
                return false;
            // The next event must then bring its own status byte.
            running = 0;
            continue;
        }
        size_t wanted;
        DWORD message;
        // A byte below 0x80 is already the first data byte, under the last status. After 90 3C 40,
        // the bytes 3E 40 make a second note: 3E goes in at bit 8, one more byte is wanted, and 40
        // goes in at bit 16, giving 0x403E90.
        if (status & 0x80) {
            running = status;
            wanted = DataBytes(status);
            message = status;
        } else {
            if (!running)
                return false;
            wanted = DataBytes(running) - 1;
            message = running | static_cast<DWORD>(status) << 8;
        }
        auto rest = track.Bytes(wanted);
        if (!rest)
            return false;
        int shift = (status & 0x80) ? 8 : 16;
        for (uint8_t byte : *rest) {
            message |= static_cast<DWORD>(byte & 0x7F) << shift;
            shift += 8;
        }
        out.messages.push_back({ tick, message });
    }
    // Includes the wait before the end-of-track event, so silence at the end counts towards the
    // length.
    out.endTick = std::max(out.endTick, tick);
    return true;
}

// Milliseconds of ticks through the tempo changes (sorted by tick).
class TickClock {
public:
    TickClock(uint16_t division, std::vector<TempoChange> tempos)
        : m_division(division)
        , m_tempos(std::move(tempos))
    {
    }
    [[nodiscard]] uint32_t Ms(uint32_t tick) const
    {
        if (m_division & 0x8000) {
            // Frames per second times ticks per frame.
            uint32_t fps = static_cast<uint8_t>(-static_cast<int8_t>(m_division >> 8));
            uint32_t perSecond = fps * (m_division & 0xFF);
            return perSecond ? static_cast<uint32_t>(uint64_t(tick) * 1000 / perSecond) : 0;
        }
        uint64_t us = 0;
        uint32_t fromTick = 0;
        uint32_t tempo = kDefaultTempoUs;
        for (const TempoChange& change : m_tempos) {
            if (change.tick >= tick)
                break;
            // Each stretch is charged at the tempo in force during it. With 480 ticks a quarter
            // and a change to 250000 at tick 480, tick 960 comes to 500000 + 250000 us, or 750 ms.
            // The product needs 64 bits.
            us += uint64_t(change.tick - fromTick) * tempo / m_division;
            fromTick = change.tick;
            tempo = change.usPerQuarter;
        }
        us += uint64_t(tick - fromTick) * tempo / m_division;
        return static_cast<uint32_t>(std::min<uint64_t>(us / 1000, UINT32_MAX));
    }

private:
    uint16_t m_division;
    std::vector<TempoChange> m_tempos;
};

std::optional<MidiFileSong> ReadStandardFile(std::span<const uint8_t> bytes)
{
    BigEndianCursor file(bytes);
    if (!file.Tag("MThd"))
        return std::nullopt;
    auto headerLength = file.Number(4);
    if (!headerLength || *headerLength < 6)
        return std::nullopt;
    auto header = file.Bytes(*headerLength);
    if (!header)
        return std::nullopt;
    BigEndianCursor fields(*header);
    auto format = fields.Number(2);
    auto tracks = fields.Number(2);
    auto division = fields.Number(2);
    // A division of zero must be refused here, because TickClock divides by it.
    if (!format || *format > 2 || !tracks || !division || *division == 0)
        return std::nullopt;
    Gathered gathered;
    // Only track chunks count towards the number declared. A file that ends early between chunks
    // is accepted with the tracks it has.
    for (uint32_t found = 0; found < *tracks && !file.AtEnd();) {
        auto tag = file.Bytes(4);
        auto length = file.Number(4);
        if (!tag || !length)
            return std::nullopt;
        auto data = file.Bytes(*length);
        if (!data)
            return std::nullopt;
        if (std::string_view(reinterpret_cast<const char*>(tag->data()), 4) != "MTrk")
            continue; // a chunk of some other kind
        if (!ReadTrack(*data, gathered))
            return std::nullopt;
        ++found;
    }
    // Being stable, the sort keeps messages of equal tick in file order, earlier tracks first.
    std::stable_sort(gathered.messages.begin(), gathered.messages.end(),
        [](const TickMessage& a, const TickMessage& b) { return a.tick < b.tick; });
    // Every track starts again at tick 0, so the joined list is out of order until sorted, and
    // TickClock stops at the first change not before its tick.
    std::stable_sort(gathered.tempos.begin(), gathered.tempos.end(),
        [](const TempoChange& a, const TempoChange& b) { return a.tick < b.tick; });
    TickClock clock(static_cast<uint16_t>(*division), std::move(gathered.tempos));
    MidiFileSong song;
    song.messages.reserve(gathered.messages.size());
    for (const TickMessage& m : gathered.messages)
        song.messages.push_back({ clock.Ms(m.tick), m.message });
    song.lengthMs = clock.Ms(gathered.endTick);
    return song;
}

std::optional<MidiFileSong> ReadRiffFile(std::span<const uint8_t> bytes)
{
    BigEndianCursor file(bytes);
    // The outer size is read only to step over it; the chunks inside are bounded by the bytes
    // present.
    if (!file.Tag("RIFF") || !file.U32LittleEndian() || !file.Tag("RMID"))
        return std::nullopt;
    while (!file.AtEnd()) {
        auto tag = file.Bytes(4);
        auto length = file.U32LittleEndian();
        if (!tag || !length)
            return std::nullopt;
        auto data = file.Bytes(*length);
        if (!data)
            return std::nullopt;
        if (std::string_view(reinterpret_cast<const char*>(tag->data()), 4) == "data")
            return ReadStandardFile(*data);
        // Chunks start on even offsets: one of length 5 takes up 6 bytes. A pad missing at the
        // very end does no harm, as the loop then finishes.
        if (*length & 1)
            (void)file.Bytes(1); // the pad byte after an odd chunk
    }
    return std::nullopt;
}

} // namespace

std::optional<MidiFileSong> ReadMidiFileSong(std::span<const uint8_t> bytes)
{
    if (bytes.size() >= 4 && std::string_view(reinterpret_cast<const char*>(bytes.data()), 4) == "RIFF")
        return ReadRiffFile(bytes);
    return ReadStandardFile(bytes);
}

} // namespace platform::mci
