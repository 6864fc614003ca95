#include "mm/DeviceVolume.h"

namespace platform::mm {

MMRESULT DeviceVolume::Get(LPDWORD volume) const
{
    if (!m_supported)
        return MMSYSERR_NOTSUPPORTED;
    if (!volume)
        return MMSYSERR_INVALPARAM;
    *volume = m_value;
    return MMSYSERR_NOERROR;
}

MMRESULT DeviceVolume::Set(DWORD volume, DWORD& applied)
{
    if (!m_supported)
        return MMSYSERR_NOTSUPPORTED;
    m_value = m_stereo ? volume : MAKELONG(LOWORD(volume), LOWORD(volume));
    applied = m_value;
    return MMSYSERR_NOERROR;
}

} // namespace platform::mm
