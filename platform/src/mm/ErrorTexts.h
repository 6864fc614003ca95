#pragma once
// The texts midiOutGetErrorText, midiInGetErrorText and waveOutGetErrorText give, with room for a
// driver's own codes above the standard ones.

#include "platform/Multimedia.h"

#include <string>

namespace platform::mm {

// Copies the text of `error` into `text` (at most size - 1 characters and a NUL).
[[nodiscard]] MMRESULT CopyErrorText(MMRESULT error, LPSTR text, UINT size);
// A driver's own error code and its text; an empty text forgets it.
void SetDriverErrorText(MMRESULT error, const std::string& text);
void ForgetDriverErrorTexts();

} // namespace platform::mm
