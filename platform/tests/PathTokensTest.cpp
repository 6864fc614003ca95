// Paths as white-space-separated tokens: what a reader takes from plain, quoted, mixed and broken
// texts, and what the writer puts down so that the reader takes the same path back.

#include "platform/PathTokens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Kind = platform::PathToken::Kind;

// The default set leaves out \v and \f, so with it a form feed stays inside a plain token.
constexpr std::string_view kBlanksTabsLineEnds = " \t\r\n";

// The defaulted comparison takes kind and text together, so the right text under the wrong kind
// still fails a case.
struct Token {
    Kind kind;
    std::string text;
    bool operator==(const Token&) const = default;
};

void PrintTo(const Token& token, std::ostream* out)
{
    *out << static_cast<int>(token.kind) << " [" << token.text << "]";
}

// Calls NextPathToken until it gives no token. The position is kept in at, which the calls move
// on, so one pass covers the whole text.
std::vector<Token> Tokens(std::string_view text, std::string_view separators = kBlanksTabsLineEnds)
{
    std::vector<Token> tokens;
    size_t at = 0;
    while (const std::optional<platform::PathToken> token = platform::NextPathToken(text, at, separators))
        tokens.push_back({ token->kind, std::string(token->text) });
    // The reader must also use up what follows the last token: " \r\n\t\r\n" gives no token at
    // all, yet at has to end at 6.
    EXPECT_EQ(at, text.size()) << text;
    return tokens;
}

TEST(PathTokens, ReaderCases)
{
    struct Case {
        const char* name;
        std::string text;
        std::vector<Token> tokens;
    };
    // A Quoted token's text has lost both quotes, while an Unclosed one keeps its opening quote
    // and stops before the line end, be it \r\n or \n alone. Two quotes with nothing between them
    // still make a token, with empty text.
    const Case cases[] = {
        { "unquoted, as ever", "C:\\A.WAV\r\nC:\\MY SONG.MID\t D:\\X.MID\r\n\r\n",
            { { Kind::Plain, "C:\\A.WAV" }, { Kind::Plain, "C:\\MY" }, { Kind::Plain, "SONG.MID" },
                { Kind::Plain, "D:\\X.MID" } } },
        { "nothing but separators", " \r\n\t\r\n", {} },
        { "quoted", "\"C:\\MY SONG.MID\"\r\n\r\n", { { Kind::Quoted, "C:\\MY SONG.MID" } } },
        { "mixed", "C:\\A.WAV\r\n\"C:\\TAKE  ONE.WAV\"\r\n\"C:\\B.WAV\"\r\nC:\\NI\xD1O.WAV\r\n",
            { { Kind::Plain, "C:\\A.WAV" }, { Kind::Quoted, "C:\\TAKE  ONE.WAV" }, { Kind::Quoted, "C:\\B.WAV" },
                { Kind::Plain, "C:\\NI\xD1O.WAV" } } },
        { "a quote inside a plain token is part of it", "C:\\A\"B.WAV C:\\C.WAV\"",
            { { Kind::Plain, "C:\\A\"B.WAV" }, { Kind::Plain, "C:\\C.WAV\"" } } },
        { "a closing quote ends the token", "\"C:\\A B.WAV\"C:\\C.WAV \"\"",
            { { Kind::Quoted, "C:\\A B.WAV" }, { Kind::Plain, "C:\\C.WAV" }, { Kind::Quoted, "" } } },
        { "separators inside quotes but a line end", "\"C:\\A\tB.WAV\"", { { Kind::Quoted, "C:\\A\tB.WAV" } } },
        { "unclosed at the line end, reading goes on with the next line",
            "\"C:\\MY SONG.MID\r\nC:\\A.MID\r\n\"C:\\B C.MID\nC:\\D.MID",
            { { Kind::Unclosed, "\"C:\\MY SONG.MID" }, { Kind::Plain, "C:\\A.MID" },
                { Kind::Unclosed, "\"C:\\B C.MID" }, { Kind::Plain, "C:\\D.MID" } } },
        { "unclosed at the end of the text", "C:\\A.MID \"C:\\MY SONG",
            { { Kind::Plain, "C:\\A.MID" }, { Kind::Unclosed, "\"C:\\MY SONG" } } },
        { "a quote alone", "\"", { { Kind::Unclosed, "\"" } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Tokens(c.text), c.tokens);
    }
}

TEST(PathTokens, TheReadersSeparatorsSplitPlainTokens)
{
    // Once the caller names \f and \v as separators they split plain tokens, but between quotes
    // the \f stays in the path.
    EXPECT_EQ(Tokens("C:\\A.MID\fC:\\B.MID\v\"C:\\C\fD.MID\"", " \t\n\v\f\r"),
        (std::vector<Token> {
            { Kind::Plain, "C:\\A.MID" }, { Kind::Plain, "C:\\B.MID" }, { Kind::Quoted, "C:\\C\fD.MID" } }));
    EXPECT_EQ(Tokens("C:\\A.MID\fC:\\B.MID"), (std::vector<Token> { { Kind::Plain, "C:\\A.MID\fC:\\B.MID" } }));
}

TEST(PathTokens, TheWriterQuotesPathsWithBlanksAndTheReaderTakesThemBack)
{
    EXPECT_EQ(platform::PathTokenText("C:\\MUSIC\\A.WAV"), "C:\\MUSIC\\A.WAV");
    EXPECT_EQ(platform::PathTokenText("C:\\MY MUSIC\\TAKE ONE.WAV"), "\"C:\\MY MUSIC\\TAKE ONE.WAV\"");
    // The third path begins and ends with a blank. Unquoted, the reader would skip both as
    // separators, so it comes back whole only if the writer quotes for blanks at the edges too.
    const std::vector<std::string> paths
        = { "C:\\A.WAV", "C:\\MY MUSIC\\TAKE ONE.WAV", " C:\\EDGE.WAV ", "C:\\NI\xD1O.WAV" };
    std::string text;
    for (const std::string& path : paths)
        text += platform::PathTokenText(path) + "\r\n";
    std::vector<std::string> read;
    for (const Token& token : Tokens(text))
        read.push_back(token.text);
    // Only the texts are compared, since the kinds differ by path: "C:\A.WAV" is written bare,
    // "C:\MY MUSIC\TAKE ONE.WAV" in quotes.
    EXPECT_EQ(read, paths);
}

} // namespace
