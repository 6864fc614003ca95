#pragma once
// Looking at what the desktop shows.

namespace platform {

// Writes the screen as a PNG file; false when the file cannot be written (the reason goes to stderr).
[[nodiscard]] bool SaveScreenshot(const char* pngPath);

} // namespace platform
