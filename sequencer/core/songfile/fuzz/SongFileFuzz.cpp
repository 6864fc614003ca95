// libFuzzer target: any bytes as a song file. Reading must end with a result and never crash, hang or
// write out of bounds. A song that was read must hold no event past its end, and once written as an
// own song file and read again it must play the same; it is also written as a Standard MIDI File.

#include "SongInvariants.h"
#include "sequencer/host/SongHost.h"

#include "sequencer/songfile/SongFileCodes.h"
#include "sequencer/songfile/SongWriter.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

constexpr uint16_t kPpq = 192;

SongHost& Host()
{
    static SongHost host;
    if (!host.Ready())
        std::abort();
    return host;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SongHost& host = Host();
    BufReader reader(data, static_cast<uint32_t>(size));
    if (host.Load(reader, kPpq).result != LOAD_OK)
        return 0;
    if (HasEventPastTheEnd(host.TheSong()))
        std::abort();
    const std::vector<PlayedMessage> played = PlayedMessages(host.TheSong());
    const bool mixed = HasTrackOnSeveralChannels(host.TheSong());
    SongWriter standard(host.TheSong(), kFormatStandard);
    static_cast<void>(standard.WriteSong());
    SongWriter own(host.TheSong(), kFormatOwn);
    if (!own.WriteSong())
        return 0;
    BufReader again(own.Bytes().data(), static_cast<uint32_t>(own.Bytes().size()));
    if (host.Load(again, kPpq).result != LOAD_OK)
        std::abort(); // what the writer wrote, the reader must read
    if (!mixed && PlayedMessages(host.TheSong()) != played)
        std::abort();
    return 0;
}
