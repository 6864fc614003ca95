/*
 * Reads and writes a device's volume through the virtual card under the object's path, and holds
 * no copy of the level itself. An unsupported device is refused before the card is touched.
 */
#include "mm/DeviceVolume.h"

#include "card/VirtualCard.h"

namespace platform::mm {

namespace {

    constexpr DWORD kFull = 0xFFFFFFFF;

} // namespace

MMRESULT DeviceVolume::Get(LPDWORD volume) const
{
    if (!m_supported)
        return MMSYSERR_NOTSUPPORTED;
    if (!volume)
        return MMSYSERR_INVALPARAM;
    *volume = card::VirtualCard::Get().Read(m_path, kFull);
    return MMSYSERR_NOERROR;
}

MMRESULT DeviceVolume::Set(DWORD volume, DWORD& applied)
{
    if (!m_supported)
        return MMSYSERR_NOTSUPPORTED;
    // Without separate sides the right level is discarded: 0x40008000 is kept as 0x80008000.
    applied = m_stereo ? volume : MAKELONG(LOWORD(volume), LOWORD(volume));
    card::VirtualCard::Get().Write(m_path, applied);
    return MMSYSERR_NOERROR;
}

} // namespace platform::mm
