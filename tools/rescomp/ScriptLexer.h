#pragma once
// Cuts one logical line of a resource script into tokens: names, numbers (decimal or 0x hex, with
// optional L and U suffixes), strings with their escapes resolved, and single punctuation marks.

#include "Token.h"

#include <string>
#include <string_view>
#include <vector>

namespace rescomp {

class ScriptLexer {
public:
    // Appends the line's tokens to out; on a malformed token returns false with a message.
    [[nodiscard]] static bool LexLine(
        std::string_view line, const SourceLocation& where, std::vector<Token>& out, std::string& error);
};

} // namespace rescomp
