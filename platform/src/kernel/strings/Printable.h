#pragma once
// Text from a program or a command line made safe to echo on a terminal: control characters and
// bytes past ASCII become \xNN, so no byte of it can drive the terminal.

#include <string>
#include <string_view>

namespace platform {

[[nodiscard]] std::string Printable(std::string_view text);
// The same, with line breaks kept: for a message of several lines.
[[nodiscard]] std::string PrintableLines(std::string_view text);

} // namespace platform
