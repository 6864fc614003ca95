#pragma once
// One token of a resource script after preprocessing.

#include "Diagnostic.h"

#include <cstdint>
#include <string>

namespace rescomp {

enum class TokenKind { Identifier, Number, String, Punct };

struct Token {
    TokenKind kind = TokenKind::Punct;
    std::string text; // identifier name, punctuation character or the string's bytes after escapes
    uint32_t value = 0; // numbers only
    bool isLong = false; // a number written with an L suffix: a DWORD where the script lays out data
    SourceLocation where;
};

} // namespace rescomp
