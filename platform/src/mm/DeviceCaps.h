#pragma once
// Filling and handing out the capability records of the multimedia devices.

#include "platform/Multimedia.h"

#include <span>
#include <string>
#include <string_view>

namespace platform::mm {

// Device names fill their field with blanks, as the drivers of the time wrote them; programs trim them.
constexpr size_t kPaddedNameLength = MAXPNAMELEN - 1;

// `name` blank-padded to the full width of a name field.
[[nodiscard]] std::string PaddedName(std::string_view name);
// Copies `name` (cut to fit) into a name field, blank-padded to `padTo` characters, NUL-terminated.
void SetDeviceName(char (&field)[MAXPNAMELEN], std::string_view name, size_t padTo = 0);
// Copies at most `size` bytes of a record to the caller, as the calls that take a size do.
[[nodiscard]] MMRESULT CopyCaps(std::span<const uint8_t> record, void* out, UINT size);

// The fields every capability record starts with, from a test's device spec.
template <class Record, class Spec> void SetCommonCaps(Record& caps, const Spec& spec)
{
    caps.wMid = spec.mid;
    caps.wPid = spec.pid;
    caps.vDriverVersion = spec.driverVersion;
    SetDeviceName(caps.szPname, spec.name);
}

template <class Record> std::span<const uint8_t> RecordBytes(const Record& record)
{
    return { reinterpret_cast<const uint8_t*>(&record), sizeof record };
}

} // namespace platform::mm
