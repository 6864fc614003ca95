/*
 * Finds the sequencer ports that can serve as MIDI devices and runs the connection behind each
 * opened one. AddPorts uses a short-lived client to list ports, while Connect builds a lasting
 * client with its own port, a parser between bytes and events and, for output, a running queue
 * that times delayed messages. Send encodes bytes into an event; ReadOne decodes an event back
 * into bytes for ReadInput.
 */
#include "mm/AlsaSequencer.h"

#include "mm/AlsaMidiIn.h"
#include "mm/AlsaMidiOut.h"

#include <alsa/asoundlib.h>
#include <unistd.h>

namespace platform::mm {

namespace {

    constexpr const char* kSequencerDevice = "/dev/snd/seq";
    constexpr const char* kClientName = "qorsuite";
    constexpr size_t kParserBytes = 256;

    // All the wanted bits must be present: a port that can be written but not subscribed to does
    // not count.
    bool Offers(unsigned caps, unsigned wanted)
    {
        return (caps & wanted) == wanted;
    }

} // namespace

// Owns what Connect has acquired so far. Each failure there can simply return, because the
// destructor releases just the parts that were set.
struct AlsaSequencer::Native {
    snd_seq_t* seq = nullptr;
    snd_midi_event_t* parser = nullptr;
    int port = -1;
    int queue = -1;

    Native() = default;
    Native(const Native&) = delete;
    Native& operator=(const Native&) = delete;
    ~Native()
    {
        if (parser)
            snd_midi_event_free(parser);
        if (seq) {
            // Zero is a valid queue number, so a negative one marks "none". The queue is freed
            // while the handle it belongs to is still open.
            if (queue >= 0)
                snd_seq_free_queue(seq, queue);
            snd_seq_close(seq);
        }
    }
};

void AlsaSequencer::AddPorts(
    std::vector<std::unique_ptr<MidiOutPort>>& outs, std::vector<std::unique_ptr<MidiInPort>>& ins)
{
    if (access(kSequencerDevice, R_OK | W_OK) != 0)
        return;
    snd_seq_t* seq = nullptr;
    if (snd_seq_open(&seq, "default", SND_SEQ_OPEN_DUPLEX, SND_SEQ_NONBLOCK) < 0)
        return;
    int self = snd_seq_client_id(seq);
    snd_seq_client_info_t* client = nullptr;
    snd_seq_port_info_t* port = nullptr;
    snd_seq_client_info_malloc(&client);
    snd_seq_port_info_malloc(&port);
    // The query returns the next client after the given number, so -1 starts with the first.
    snd_seq_client_info_set_client(client, -1);
    while (snd_seq_query_next_client(seq, client) >= 0) {
        int id = snd_seq_client_info_get_client(client);
        // Skips this listing client and the system client, whose ports carry timer and
        // announcement events rather than music.
        if (id == self || id == SND_SEQ_CLIENT_SYSTEM)
            continue;
        snd_seq_port_info_set_client(port, id);
        // Set again for each client, or the search would go on from the last port number of the
        // one before.
        snd_seq_port_info_set_port(port, -1);
        while (snd_seq_query_next_port(seq, port) >= 0) {
            unsigned caps = snd_seq_port_info_get_capability(port);
            if (caps & SND_SEQ_PORT_CAP_NO_EXPORT)
                continue;
            AlsaAddress address { id, snd_seq_port_info_get_port(port) };
            std::string name = snd_seq_port_info_get_name(port);
            // A port that can be both written and read becomes an output and an input device.
            if (Offers(caps, SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE))
                outs.push_back(std::make_unique<AlsaMidiOut>(address, name));
            // The device id is the position in the list: the first input added to an empty list
            // gets 0, the next 1.
            if (Offers(caps, SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ))
                ins.push_back(std::make_unique<AlsaMidiIn>(address, name, static_cast<UINT>(ins.size())));
        }
    }
    snd_seq_port_info_free(port);
    snd_seq_client_info_free(client);
    snd_seq_close(seq);
}

std::unique_ptr<AlsaSequencer> AlsaSequencer::Connect(Direction direction, AlsaAddress peer, std::string& error)
{
    auto native = std::make_unique<Native>();
    bool output = direction == Direction::Output;
    int err
        = snd_seq_open(&native->seq, "default", output ? SND_SEQ_OPEN_OUTPUT : SND_SEQ_OPEN_INPUT, SND_SEQ_NONBLOCK);
    if (err < 0) {
        // The destructor must not close a handle that was never opened.
        native->seq = nullptr;
        error = snd_strerror(err);
        return nullptr;
    }
    snd_seq_set_client_name(native->seq, kClientName);
    // Capabilities say what others may do with this port, so they look reversed: a client that
    // outputs offers a port to read from.
    unsigned caps = output ? SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ
                           : SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE;
    native->port = snd_seq_create_simple_port(
        native->seq, kClientName, caps, SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
    if (native->port < 0) {
        error = snd_strerror(native->port);
        return nullptr;
    }
    err = output ? snd_seq_connect_to(native->seq, native->port, peer.client, peer.port)
                 : snd_seq_connect_from(native->seq, native->port, peer.client, peer.port);
    if (err < 0) {
        error = snd_strerror(err);
        return nullptr;
    }
    if (snd_midi_event_new(kParserBytes, &native->parser) < 0) {
        native->parser = nullptr;
        error = "cannot make a MIDI parser";
        return nullptr;
    }
    // Decoded messages then always carry their status byte. With running status a repeated one
    // would be left out, and the MIDI input, which takes the first byte as the status, would
    // misread the message.
    snd_midi_event_no_status(native->parser, 1);
    if (output) {
        native->queue = snd_seq_alloc_queue(native->seq);
        if (native->queue < 0) {
            error = snd_strerror(native->queue);
            return nullptr;
        }
        // Events scheduled on a queue that is not running would never come due. The start is
        // itself an event in the output buffer, so it must be drained to take effect.
        snd_seq_start_queue(native->seq, native->queue, nullptr);
        snd_seq_drain_output(native->seq);
    }
    return std::unique_ptr<AlsaSequencer>(new AlsaSequencer(std::move(native)));
}

AlsaSequencer::AlsaSequencer(std::unique_ptr<Native> native)
    : m_native(std::move(native))
{
}

AlsaSequencer::~AlsaSequencer() = default;

void AlsaSequencer::Send(const uint8_t* bytes, size_t length, double delayMs)
{
    snd_seq_event_t event;
    snd_seq_ev_clear(&event);
    // Bytes left from an incomplete message would otherwise join this one.
    snd_midi_event_reset_encode(m_native->parser);
    // Input that does not complete an event leaves the type at NONE, and nothing is sent.
    if (snd_midi_event_encode(m_native->parser, bytes, static_cast<long>(length), &event) <= 0
        || event.type == SND_SEQ_EVENT_NONE)
        return;
    snd_seq_ev_set_source(&event, m_native->port);
    // Addresses the event to the port's subscribers, which is how it reaches the peer connected in
    // Connect.
    snd_seq_ev_set_subs(&event);
    if (delayMs > 0) {
        // Relative to the queue's present, so the queue's own start time does not matter.
        auto us = static_cast<uint64_t>(delayMs * 1000.0);
        // Seconds and nanoseconds: 1500.25 ms is 1,500,250 us, giving 1 s and 500,250,000 ns.
        snd_seq_real_time_t when { static_cast<unsigned>(us / 1'000'000),
            static_cast<unsigned>(us % 1'000'000 * 1000) };
        snd_seq_ev_schedule_real(&event, m_native->queue, 1, &when);
    } else {
        snd_seq_ev_set_direct(&event);
    }
    snd_seq_event_output(m_native->seq, &event);
    snd_seq_drain_output(m_native->seq);
}

void AlsaSequencer::DropScheduled()
{
    // Clears what is still buffered in this process; the removal below handles events already in
    // the kernel's queue.
    snd_seq_drop_output(m_native->seq);
    snd_seq_remove_events_t* remove = nullptr;
    if (snd_seq_remove_events_malloc(&remove) < 0)
        return;
    snd_seq_remove_events_set_queue(remove, m_native->queue);
    // IGNORE_OFF leaves scheduled note-offs in place, so notes that already sound still get their
    // end.
    snd_seq_remove_events_set_condition(remove, SND_SEQ_REMOVE_OUTPUT | SND_SEQ_REMOVE_IGNORE_OFF);
    snd_seq_remove_events(m_native->seq, remove);
    snd_seq_remove_events_free(remove);
}

std::vector<int> AlsaSequencer::InputDescriptors() const
{
    // A negative count is an error and yields an empty list.
    int count = snd_seq_poll_descriptors_count(m_native->seq, POLLIN);
    std::vector<pollfd> fds(static_cast<size_t>(std::max(count, 0)));
    count = snd_seq_poll_descriptors(m_native->seq, fds.data(), static_cast<unsigned>(fds.size()), POLLIN);
    std::vector<int> result;
    for (int i = 0; i < count; ++i)
        result.push_back(fds[static_cast<size_t>(i)].fd);
    return result;
}

bool AlsaSequencer::ReadOne(uint8_t* bytes, size_t& length)
{
    snd_seq_event_t* event = nullptr;
    // The handle is nonblocking, so an empty input returns an error here and ends the loop in
    // ReadInput.
    if (snd_seq_event_input(m_native->seq, &event) < 0 || !event)
        return false;
    long decoded = snd_midi_event_decode(m_native->parser, bytes, 16, event);
    // An event with no MIDI form gets length 0 but still returns true, so ReadInput skips it and
    // reads on.
    length = decoded > 0 ? static_cast<size_t>(decoded) : 0;
    return true;
}

} // namespace platform::mm
