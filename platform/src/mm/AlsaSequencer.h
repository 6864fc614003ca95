#pragma once
// A client of the ALSA sequencer, with one port of its own connected to another client's port:
// the owner of the native handle. Also finds the ports that become MIDI devices.

#include "mm/MidiInPort.h"
#include "mm/MidiOutPort.h"

#include <memory>
#include <string>
#include <vector>

namespace platform::mm {

struct AlsaAddress {
    int client = 0;
    int port = 0;
};

class AlsaSequencer {
public:
    enum class Direction { Output, Input };

    // Adds a device for every port other programs and hardware offer, when the system has the
    // sequencer.
    static void AddPorts(
        std::vector<std::unique_ptr<MidiOutPort>>& outs, std::vector<std::unique_ptr<MidiInPort>>& ins);

    // A client whose own port sends to (Output) or receives from (Input) `peer`; null with the
    // reason in `error`. Output never blocks: a full buffer drops the event.
    [[nodiscard]] static std::unique_ptr<AlsaSequencer> Connect(
        Direction direction, AlsaAddress peer, std::string& error);
    ~AlsaSequencer();
    AlsaSequencer(const AlsaSequencer&) = delete;
    AlsaSequencer& operator=(const AlsaSequencer&) = delete;

    // Output: sends one complete message now, or at `delayMs` from now on the client's queue.
    void Send(const uint8_t* bytes, size_t length, double delayMs);
    // Output: drops what is scheduled and not yet sent.
    void DropScheduled();

    // Input: poll descriptors, and the messages that arrived (complete channel or system messages).
    [[nodiscard]] std::vector<int> InputDescriptors() const;
    template <class Fn> void ReadInput(Fn fn);

private:
    struct Native;
    explicit AlsaSequencer(std::unique_ptr<Native> native);
    bool ReadOne(uint8_t* bytes, size_t& length);

    std::unique_ptr<Native> m_native;
};

template <class Fn> void AlsaSequencer::ReadInput(Fn fn)
{
    uint8_t bytes[16];
    size_t length = 0;
    while (ReadOne(bytes, length))
        if (length > 0)
            fn(bytes, length);
}

} // namespace platform::mm
