/*
 * Serves bytes from a window that is either a block refilled from a file or the caller's memory,
 * which counts as one fully loaded window. Reads consume the window up to m_loaded and then call
 * Refill for the next one. A null m_ownBuffer marks the memory case, where nothing can be
 * refilled.
 */
#include "sequencer/songfile/BufReader.h"

#include "sequencer/core/EngineHeap.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t kProbeSize = 4096;
constexpr uint32_t kLargeBuffer = 16384;
constexpr uint32_t kSmallBuffer = 256;

} // namespace

// The length comes from seeking to the end, and the seek back makes the first Refill start at byte
// 0. Any failure leaves m_file at HFILE_ERROR.
BufReader::BufReader(LPCSTR path)
{
    m_file = _lopen(path, OF_READ);
    if (m_file == HFILE_ERROR)
        return;
    const LONG length = _llseek(m_file, 0, 2);
    if (length < 0 || _llseek(m_file, 0, 0) != 0) {
        _lclose(m_file);
        m_file = HFILE_ERROR;
        return;
    }
    m_length = static_cast<uint32_t>(length);
    TakeBuffer();
}

// The bytes are not copied, so they must outlive the reader.
BufReader::BufReader(const uint8_t* bytes, uint32_t size)
    : m_buffer(bytes)
    , m_bufferSize(size)
    , m_loaded(size)
    , m_length(size)
{
}

BufReader::~BufReader()
{
    if (m_file != HFILE_ERROR)
        _lclose(m_file);
    EngineFree(m_ownBuffer);
}

void BufReader::TakeBuffer()
{
    // A probe tells whether the heap has room for a large buffer at all; a short heap gets by with
    // the smallest one that works.
    void* probe = EngineAllocZeroed(kProbeSize);
    const bool roomy = probe != nullptr;
    EngineFree(probe);
    // A roomy heap is tried with 16384 bytes, then 8192 and so on down to 256; a short one is
    // tried with 256 only.
    for (uint32_t size = roomy ? kLargeBuffer : kSmallBuffer; size >= kSmallBuffer; size /= 2) {
        m_ownBuffer = static_cast<uint8_t*>(EngineAllocZeroed(size));
        if (m_ownBuffer) {
            m_buffer = m_ownBuffer;
            m_bufferSize = size;
            return;
        }
    }
    _lclose(m_file);
    // Resetting the handle keeps the destructor from closing the file a second time.
    m_file = HFILE_ERROR;
}

bool BufReader::Refill()
{
    if (!m_ownBuffer)
        return false; // over memory everything is loaded already
    // The window start moves past the bytes just used, so it must be advanced before m_loaded is
    // cleared: 0 with 16384 loaded becomes 16384.
    m_bufferStart += m_loaded;
    m_index = 0;
    m_loaded = 0;
    const UINT got = _lread(m_file, m_ownBuffer, static_cast<UINT>(m_bufferSize));
    if (got == static_cast<UINT>(HFILE_ERROR) || got > m_bufferSize)
        return false;
    m_loaded = got;
    return got != 0;
}

bool BufReader::RefillAndRead(uint8_t& byte)
{
    if (!Refill())
        return false;
    byte = m_buffer[m_index++];
    return true;
}

// All or nothing in its result: when the data ends early it returns 0, though the bytes before the
// end are already copied and consumed.
uint16_t BufReader::Read(void* destination, uint16_t count)
{
    auto* out = static_cast<uint8_t*>(destination);
    uint16_t copied = 0;
    while (copied < count) {
        if (m_index >= m_loaded && !Refill())
            return 0;
        const uint32_t chunk = std::min<uint32_t>(m_loaded - m_index, static_cast<uint32_t>(count - copied));
        std::memcpy(out + copied, m_buffer + m_index, chunk);
        m_index += chunk;
        copied = static_cast<uint16_t>(copied + chunk);
    }
    return copied;
}

bool BufReader::IsInBuffer(int32_t relative) const
{
    return MoveStaysInBuffer(relative);
}

// A forward move must land on a loaded byte, a backward one may reach index 0. With m_index 10 and
// m_loaded 16, +5 and -10 stay inside but +6 does not.
bool BufReader::MoveStaysInBuffer(int64_t relative) const
{
    if (relative >= 0)
        return static_cast<int64_t>(m_index) + relative < static_cast<int64_t>(m_loaded);
    return static_cast<int64_t>(m_index) >= -relative;
}

uint32_t BufReader::Seek(int32_t relative)
{
    const uint32_t position = Position();
    const int64_t wanted = static_cast<int64_t>(position) + relative;
    const uint32_t target = wanted < 0 ? 0u : static_cast<uint32_t>(std::min<int64_t>(wanted, UINT32_MAX));
    const int64_t move = static_cast<int64_t>(target) - position;
    if (!m_ownBuffer) {
        // Over memory the whole data is loaded: a move only changes where the next byte comes from.
        m_index = std::min(target, m_length);
        return Position();
    }
    if (MoveStaysInBuffer(move)) {
        m_index = static_cast<uint32_t>(static_cast<int64_t>(m_index) + move);
        return Position();
    }
    // Emptying the window makes the next read refill, and with m_loaded at 0 that Refill leaves
    // the new m_bufferStart unchanged.
    m_index = 0;
    m_loaded = 0;
    const LONG answer = _llseek(m_file, static_cast<LONG>(std::min<uint32_t>(target, INT32_MAX)), 0);
    m_bufferStart = answer >= 0 ? static_cast<uint32_t>(answer) : position;
    return Position();
}

// A count beyond the end still moves to the end, but returns false.
bool BufReader::Skip(uint32_t count)
{
    const uint32_t remaining = Remaining();
    const bool whole = count <= remaining;
    uint32_t left = whole ? count : remaining;
    // Seek moves by a signed 32-bit amount; a skip over 2 GB goes in two steps.
    while (left > 0) {
        const uint32_t step = std::min<uint32_t>(left, INT32_MAX);
        Seek(static_cast<int32_t>(step));
        left -= step;
    }
    return whole;
}
