/*
 * Fits device names into fixed-size fields and copies capability records out, cut to the size the
 * caller gives.
 */
#include "mm/DeviceCaps.h"

#include <algorithm>
#include <cstring>

namespace platform::mm {

std::string PaddedName(std::string_view name)
{
    std::string padded(name);
    // A name longer than the field is not cut here; SetDeviceName does that.
    padded.resize(std::max(padded.size(), kPaddedNameLength), ' ');
    return padded;
}

void SetDeviceName(char (&field)[MAXPNAMELEN], std::string_view name, size_t padTo)
{
    size_t length = std::min(name.size(), kPaddedNameLength);
    // With a 5-character name, padTo 10 adds five blanks and padTo 0 adds none.
    size_t padded = std::max(length, std::min(padTo, kPaddedNameLength));
    // Name and blanks stop one short of the field's end, so this fill supplies the closing NUL.
    std::memset(field, 0, sizeof field);
    std::memcpy(field, name.data(), length);
    std::memset(field + length, ' ', padded - length);
}

MMRESULT CopyCaps(std::span<const uint8_t> record, void* out, UINT size)
{
    if (!out)
        return MMSYSERR_INVALPARAM;
    std::memcpy(out, record.data(), std::min<size_t>(record.size(), size));
    return MMSYSERR_NOERROR;
}

} // namespace platform::mm
