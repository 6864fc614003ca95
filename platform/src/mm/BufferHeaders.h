#pragma once
// The flags of the buffer headers programs hand to devices (MIDIHDR, WAVEHDR).

#include "platform/Multimedia.h"

namespace platform::mm {

// Marks a header prepared, or not; a header still queued on its device stays prepared.
template <class Header>
[[nodiscard]] MMRESULT MarkPrepared(
    Header& header, bool prepare, DWORD preparedBit, DWORD inQueueBit, MMRESULT stillPlaying)
{
    if (prepare) {
        header.dwFlags |= preparedBit;
        return MMSYSERR_NOERROR;
    }
    if (header.dwFlags & inQueueBit)
        return stillPlaying;
    header.dwFlags &= ~preparedBit;
    return MMSYSERR_NOERROR;
}

} // namespace platform::mm
