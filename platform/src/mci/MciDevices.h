#pragma once
// The media control interface's part in the desktop's end.

namespace platform::mci {

// Stops every device still open, silencing the notes it sounds, and closes it.
void CloseAllDevices();

} // namespace platform::mci
