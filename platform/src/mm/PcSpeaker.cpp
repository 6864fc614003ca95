/*
 * Turns port accesses into a square wave. Out keeps the port state and Update publishes the
 * resulting frequency and gate as atomics, which Mix reads on the audio thread; the phase belongs
 * to Mix alone.
 */
#include "mm/PcSpeaker.h"

#include "mm/MidiDevices.h"
#include "platform/testing/SoundCapture.h"

namespace platform::mm {

namespace {

    constexpr float kLevel = 0.12f;

} // namespace

void PcSpeaker::Reset(uint8_t port61)
{
    m_port61 = port61;
    m_accessMode = 3;
    m_highNext = false;
    m_divisor = 0;
    Update();
}

void PcSpeaker::Record(unsigned port, int value, bool write)
{
    if (m_recorder)
        m_recorder->Record(testing::PortAccess { StampNowMs(), port, value, write });
}

int PcSpeaker::In(unsigned port)
{
    // Ports not handled here read as 0xFF and are recorded all the same.
    int value = 0xFF;
    if (port == kSystemPort) {
        value = m_port61;
    } else if (port == kCounter2Port) {
        value = m_highNext ? HIBYTE(m_divisor) : LOBYTE(m_divisor);
        // In mode 3 successive accesses alternate between low and high byte; reads and writes
        // share this toggle.
        if (m_accessMode == 3)
            m_highNext = !m_highNext;
    }
    Record(port, value, false);
    return value;
}

void PcSpeaker::Out(unsigned port, int value)
{
    Record(port, value & 0xFF, true);
    auto byte = static_cast<uint8_t>(value);
    switch (port) {
    case kSystemPort:
        m_port61 = byte;
        break;
    case kControlPort:
        // Only counter 2 drives the speaker; a latch command (access mode 0) changes nothing.
        if ((byte >> 6) == 2 && ((byte >> 4) & 3) != 0) {
            m_accessMode = (byte >> 4) & 3;
            // Mode 2 sets the high byte only; modes 1 and 3 begin with the low one.
            m_highNext = m_accessMode == 2;
        }
        break;
    case kCounter2Port:
        if (m_highNext)
            m_divisor = static_cast<uint16_t>((m_divisor & 0x00FF) | (byte << 8));
        else
            m_divisor = static_cast<uint16_t>((m_divisor & 0xFF00) | byte);
        if (m_accessMode == 3)
            m_highNext = !m_highNext;
        break;
    default:
        break;
    }
    Update();
}

void PcSpeaker::Update()
{
    // A count of 0 gives the lowest tone, about 18.2 Hz, and avoids a division by zero.
    double divisor = m_divisor == 0 ? 65536.0 : m_divisor;
    m_hz.store(kTimerHz / divisor, std::memory_order_relaxed);
    m_on.store((m_port61 & 3) == 3, std::memory_order_relaxed);
}

void PcSpeaker::Mix(float* stereo, size_t frames, double sampleRate, double)
{
    if (!On())
        return;
    double step = Hz() / sampleRate;
    for (size_t i = 0; i < frames; ++i) {
        // The phase runs from 0 to 1 over one period, high in the first half and low in the
        // second.
        float sample = m_phase < 0.5 ? kLevel : -kLevel;
        stereo[2 * i] += sample;
        stereo[2 * i + 1] += sample;
        m_phase += step;
        // Drops whole periods and keeps the fraction, so the wave continues smoothly into the next
        // block.
        m_phase -= static_cast<int>(m_phase);
    }
}

} // namespace platform::mm
