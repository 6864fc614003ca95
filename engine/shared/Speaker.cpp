// Compiled into the engine library and into the sequencer's transport.

#include "engine/Speaker.h"

#include "engine/MetronomeConfig.h"
#include "platform/Ports.h"

namespace engine {

namespace {

    constexpr unsigned kCounter2Port = 0x42;
    constexpr unsigned kTimerModePort = 0x43;
    constexpr unsigned kSystemPort = 0x61;
    constexpr int kCounter2SquareWave = 0xB6; // counter 2, low then high byte, square wave
    constexpr int kSpeakerGate = 0x03;
    constexpr uint32_t kTimerHz = 1193180;

} // namespace

// The pitch is a divisor of the timer's input clock: 1000 Hz gives 1193, or 0x04A9, sent as 0xA9
// and then 0x04. A frequency of 0 counts as 1 to avoid dividing by zero.
void StartClick(MetronomeState& metronome, bool downbeat)
{
    const MetronomeConfig& config = *metronome.config;
    const uint16_t hz = downbeat ? config.downbeatFrequency : config.beatFrequency;
    const uint32_t divisor = kTimerHz / (hz == 0 ? 1u : hz);
    metronome.speakerOn = 1;
    // The mode byte and both divisor bytes form one sequence on the timer, which an interrupt
    // using the same ports would break up.
    _disable();
    metronome.portValue = static_cast<uint16_t>(inp(kSystemPort));
    outp(kTimerModePort, kCounter2SquareWave);
    outp(kCounter2Port, static_cast<int>(divisor & 0xFF));
    outp(kCounter2Port, static_cast<int>((divisor >> 8) & 0xFF));
    // The other bits of the system port are written back as they were read.
    outp(kSystemPort, metronome.portValue | kSpeakerGate);
    _enable();
}

void EndClick(MetronomeState& metronome)
{
    metronome.speakerOn = 0;
    _disable();
    // Only the two speaker bits are cleared; the timer channel keeps its divisor.
    metronome.portValue = static_cast<uint16_t>(inp(kSystemPort) & ~kSpeakerGate);
    outp(kSystemPort, metronome.portValue);
    _enable();
}

} // namespace engine
