#pragma once
// Window, dialog and control styles, dialog command ids, virtual keys, accelerator and menu flags
// and the version record's constants. The numbers live in ResourceConstants.def, which the
// resource compiler reads too, so code and resource scripts cannot disagree.

#include "platform/Types.h"

namespace platform::detail {

// A constant written with an L suffix was a 32-bit long on the original system: keep it a DWORD,
// so it mixes with styles held in DWORDs as it did there. Plain ones stay int.
constexpr int ConstantOf(int value) { return value; }
constexpr DWORD ConstantOf(long value) { return static_cast<DWORD>(value); }

} // namespace platform::detail

#define QOR_CONSTANT(name, value) inline constexpr auto name = ::platform::detail::ConstantOf(value);
#include "platform/ResourceConstants.def"
