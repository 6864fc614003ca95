#pragma once
// Paths kept in a text as tokens separated by white space, such as a list of files. A path that
// holds a blank is written between double quotes; a token that opens with a double quote runs to
// the next one. A text without double quotes reads as plain tokens: no DOS path holds one.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

struct PathToken {
    enum class Kind : uint8_t {
        Plain, // up to the next separator or the end of the text
        Quoted, // between double quotes, which are not part of the path
        Unclosed, // a double quote that its line does not close: nothing can tell where the path ends
    };
    Kind kind;
    // The path; for an unclosed token, the line from its double quote on.
    std::string_view text;
};

// The next token from `at` on, with `at` moved past it; nothing when only separators are left.
// `separators` is the reader's white space. A quoted token may hold separators but no line end,
// and ends at its closing quote, with or without a separator after it.
[[nodiscard]] std::optional<PathToken> NextPathToken(std::string_view text, size_t& at, std::string_view separators);

// The path as a token: between double quotes when it holds a blank, else as it is.
[[nodiscard]] std::string PathTokenText(std::string_view path);

} // namespace platform
