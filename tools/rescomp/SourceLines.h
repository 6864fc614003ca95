#pragma once
// Splits a script or header into logical lines: comments blanked out, backslash-continued lines
// joined, each line tagged with the physical line it starts on.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rescomp {

struct SourceLine {
    int number = 0;
    std::string text;
};

class SourceLines {
public:
    // Fails only on a block comment that never ends; errorLine then names where it began.
    [[nodiscard]] static std::optional<std::vector<SourceLine>> Split(std::string_view text, int& errorLine);
};

} // namespace rescomp
