/*
 * Splits text into paths, quoted or plain, and quotes a path for writing back. The caller keeps
 * the position and passes it to each NextPathToken call, which moves it past what was taken, until
 * nullopt reports that only separators were left.
 */
#include "platform/PathTokens.h"

namespace platform {

namespace {

    constexpr char kQuote = '"';
    constexpr std::string_view kQuoteOrLineEnd = "\"\r\n";

} // namespace

std::optional<PathToken> NextPathToken(std::string_view text, size_t& at, std::string_view separators)
{
    const size_t start = text.find_first_not_of(separators, at);
    if (start == std::string_view::npos) {
        at = text.size();
        return std::nullopt;
    }
    if (text[start] == kQuote) {
        // A list keeps one path a line, so a quote still open at the line's end was never closed.
        const size_t end = text.find_first_of(kQuoteOrLineEnd, start + 1);
        if (end == std::string_view::npos || text[end] != kQuote) {
            at = end == std::string_view::npos ? text.size() : end;
            // The opening quote stays in the text here, unlike in a Quoted token, and the position
            // rests on the line break.
            return PathToken { PathToken::Kind::Unclosed, text.substr(start, at - start) };
        }
        at = end + 1;
        return PathToken { PathToken::Kind::Quoted, text.substr(start + 1, end - start - 1) };
    }
    // Only a leading quote is special, so one further inside a plain token is kept as text.
    const size_t end = text.find_first_of(separators, start);
    at = end == std::string_view::npos ? text.size() : end;
    return PathToken { PathToken::Kind::Plain, text.substr(start, at - start) };
}

std::string PathTokenText(std::string_view path)
{
    if (path.find(' ') == std::string_view::npos)
        return std::string(path);
    std::string token(1, kQuote);
    token += path;
    token += kQuote;
    return token;
}

} // namespace platform
