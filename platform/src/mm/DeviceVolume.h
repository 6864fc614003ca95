#pragma once
// The volume of one output device as the volume calls keep it: low word left, high word right,
// 0xFFFF full. A device without separate sides keeps the left level on both. The sound card keeps
// it in the device's register, so it lasts from one run of the desktop to the next.

#include "platform/Multimedia.h"

#include <string>

namespace platform::mm {

class DeviceVolume {
public:
    DeviceVolume(std::string path, bool supported, bool stereo)
        : m_path(std::move(path))
        , m_supported(supported)
        , m_stereo(stereo)
    {
    }

    [[nodiscard]] MMRESULT Get(LPDWORD volume) const;
    // The value kept, through `applied`, or an error.
    [[nodiscard]] MMRESULT Set(DWORD volume, DWORD& applied);

private:
    std::string m_path;
    bool m_supported;
    bool m_stereo;
};

} // namespace platform::mm
