#pragma once
// The volume of one output device as the volume calls keep it: low word left, high word right,
// 0xFFFF full. A device without separate sides keeps the left level on both.

#include "platform/Multimedia.h"

namespace platform::mm {

class DeviceVolume {
public:
    DeviceVolume(bool supported, bool stereo)
        : m_supported(supported)
        , m_stereo(stereo)
    {
    }

    [[nodiscard]] MMRESULT Get(LPDWORD volume) const;
    // The value kept, through `applied`, or an error.
    [[nodiscard]] MMRESULT Set(DWORD volume, DWORD& applied);

private:
    bool m_supported;
    bool m_stereo;
    DWORD m_value = 0xFFFFFFFF;
};

} // namespace platform::mm
