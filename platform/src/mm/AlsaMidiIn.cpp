/*
 * Receives MIDI from one ALSA sequencer port and delivers it as MIM_DATA. Open makes the
 * connection and Start launches a thread that polls it together with a stop descriptor; each short
 * message is scheduled on the desktop, where Deliver is called. Start fails until Open has
 * succeeded. Close stops the thread before dropping the connection, because the thread reads
 * through it.
 */
#include "mm/AlsaMidiIn.h"

#include "kernel/Desktop.h"
#include "kernel/RealTime.h"
#include "mm/DeviceCaps.h"
#include "mm/MmSystem.h"

#include <cstdio>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace platform::mm {

AlsaMidiIn::AlsaMidiIn(AlsaAddress address, const std::string& name, UINT deviceId)
    : m_address(address)
    , m_name(name)
    , m_deviceId(deviceId)
{
    MIDIINCAPS caps {};
    caps.wMid = 1;
    caps.wPid = 5;
    caps.vDriverVersion = 0x0100;
    SetDeviceName(caps.szPname, name, kPaddedNameLength);
    auto bytes = RecordBytes(caps);
    m_caps.assign(bytes.begin(), bytes.end());
}

AlsaMidiIn::~AlsaMidiIn()
{
    Close();
}

MMRESULT AlsaMidiIn::Open()
{
    std::string error;
    m_sequencer = AlsaSequencer::Connect(AlsaSequencer::Direction::Input, m_address, error);
    if (!m_sequencer) {
        std::fprintf(stderr, "midi: cannot listen to %s: %s\n", m_name.c_str(), error.c_str());
        return MIDIERR_NODEVICE;
    }
    return MMSYSERR_NOERROR;
}

MMRESULT AlsaMidiIn::Start()
{
    if (!m_sequencer)
        return MMSYSERR_INVALHANDLE;
    m_stopFd = UniqueFd(eventfd(0, EFD_CLOEXEC));
    if (!m_stopFd.IsOpen())
        return MMSYSERR_NOMEM;
    m_reader = std::thread([this, fd = m_stopFd.Get()] { ReadLoop(fd); });
    return MMSYSERR_NOERROR;
}

void AlsaMidiIn::Stop()
{
    // With no reader running this does nothing, so Close and the destructor can call it in any
    // state.
    if (!m_reader.joinable())
        return;
    // Adding one makes the eventfd readable, which wakes the endless poll. The descriptor is
    // replaced only after the join, so the reader never polls a closed one.
    uint64_t one = 1;
    (void)!write(m_stopFd.Get(), &one, sizeof one);
    m_reader.join();
    m_stopFd = UniqueFd();
}

void AlsaMidiIn::Close()
{
    Stop();
    m_sequencer.reset();
}

void AlsaMidiIn::ReadLoop(int stopFd)
{
    (void)RealTime::Process().Request(RealTimeRole::Interrupt);
    std::vector<pollfd> fds { { stopFd, POLLIN, 0 } };
    for (int fd : m_sequencer->InputDescriptors())
        fds.push_back({ fd, POLLIN, 0 });
    Desktop* desktop = Desktop::Current();
    UINT deviceId = m_deviceId;
    for (;;) {
        if (poll(fds.data(), fds.size(), -1) < 0)
            continue;
        // Stopping is checked before input, so messages that arrive together with the stop stay
        // unread.
        if (fds[0].revents)
            return;
        m_sequencer->ReadInput([&](const uint8_t* bytes, size_t length) {
            // Only short messages travel as MIM_DATA; system exclusive needs buffers nobody gives.
            if (length > 3 || bytes[0] == 0xF0)
                return;
            DWORD message = 0;
            // The first byte goes lowest: 90 3C 40 becomes 0x00403C90.
            for (size_t i = 0; i < length; ++i)
                message |= static_cast<DWORD>(bytes[i]) << (8 * i);
            desktop->ScheduleInterrupt(desktop->Clock().NowMs(),
                [deviceId, message] { MmSystem::Get().Midi().Deliver(deviceId, MIM_DATA, message); });
        });
    }
}

} // namespace platform::mm
