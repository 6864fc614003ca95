/*
 * Converts between play-list text and a list of item paths. Reading collects the whole file in
 * blocks, splits the text into tokens and puts each token either among the items or among the
 * skips, and the skips later become a message for the user. Writing applies the same length limit
 * as reading, so a path the writer keeps is not refused as too long when the list is loaded again.
 */
#include "PlayListFile.h"

#include "platform/Files.h"
#include "platform/PathTokens.h"

#include <algorithm>
#include <array>

namespace {

// The report names this many skipped tokens and counts the rest.
constexpr size_t kReportedSkips = 8;
constexpr size_t kReportedTokenLength = 40;
constexpr UINT kReadChunk = 4096;

// Blanks, tabs and line ends; any other control character marks a file that is not text.
constexpr std::string_view kSeparators = " \t\r\n";

// The name part of a path: after its drive and directory, before its extension.
std::string_view NamePart(std::string_view path)
{
    // The dot is looked for only after the last separator, so a dot in a directory name cuts
    // nothing: "C:\A.B\SONG.WAV" gives "SONG". Both "C:\" and ".wav" give an empty name.
    const size_t start = path.find_last_of("\\/:");
    std::string_view name = start == std::string_view::npos ? path : path.substr(start + 1);
    const size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? name : name.substr(0, dot);
}

void Skip(PlayListContents& contents, PlayListSkip::Reason reason, std::string_view token)
{
    // Counted before the cap is tested, so the count stays the true total once the list of named
    // skips is full.
    ++contents.skippedCount;
    if (contents.skipped.size() < kReportedSkips)
        contents.skipped.push_back({ reason, std::string(token.substr(0, kReportedTokenLength)) });
}

bool IsControl(char c)
{
    // Without the cast, a signed char from 0x80 up would be negative and count as below 0x20, and
    // a path with accented letters would be taken for binary data.
    return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
}

void TakeToken(PlayListContents& contents, const platform::PathToken& pathToken)
{
    const std::string_view token = pathToken.text;
    // This test comes first and passes on an empty token, so control characters never reach the
    // report, whatever else is wrong with the token.
    if (std::any_of(token.begin(), token.end(), IsControl))
        Skip(contents, PlayListSkip::Reason::NotText, {});
    else if (pathToken.kind == platform::PathToken::Kind::Unclosed)
        Skip(contents, PlayListSkip::Reason::NoClosingQuote, token);
    else if (token.size() >= kListPathLimit)
        Skip(contents, PlayListSkip::Reason::TooLong, token);
    else if (NamePart(token).empty())
        Skip(contents, PlayListSkip::Reason::NoFileName, token);
    else
        contents.paths.emplace_back(token);
}

const char* ReasonText(PlayListSkip::Reason reason)
{
    switch (reason) {
    case PlayListSkip::Reason::TooLong:
        return "path too long";
    case PlayListSkip::Reason::NoFileName:
        return "no file name";
    case PlayListSkip::Reason::NotText:
        return "not text";
    case PlayListSkip::Reason::NoClosingQuote:
        return "no closing quote";
    }
    return "";
}

} // namespace

PlayListContents ParsePlayListText(std::string_view text)
{
    PlayListContents contents;
    size_t at = 0;
    while (const std::optional<platform::PathToken> token = platform::NextPathToken(text, at, kSeparators))
        TakeToken(contents, *token);
    return contents;
}

std::string FormatPlayListText(const std::vector<std::string>& paths)
{
    std::string text;
    for (const std::string& path : paths) {
        // 145 characters are written, 146 are not.
        if (path.size() < kListPathLimit)
            text += platform::PathTokenText(path) + "\r\n";
    }
    // The extra line end makes the empty line of the end marker; an empty list is written as that
    // line alone.
    return text + "\r\n";
}

bool FileExists(LPCSTR path)
{
    // _lopen rather than OpenFile: OFSTRUCT's 128-byte path would make longer paths look missing.
    const HFILE file = _lopen(path, OF_READ | OF_SHARE_DENY_NONE);
    if (file == HFILE_ERROR)
        return false;
    _lclose(file);
    return true;
}

std::optional<PlayListContents> ReadPlayList(HFILE file)
{
    std::string text;
    std::array<char, kReadChunk> chunk {};
    for (;;) {
        const UINT read = _lread(file, chunk.data(), kReadChunk);
        if (read == UINT(HFILE_ERROR) || read == 0)
            break;
        // Tested before the block is added, so the text never outgrows the limit. A file of
        // exactly 1048576 bytes is still accepted.
        if (text.size() + read > kPlayListFileLimit)
            return std::nullopt;
        text.append(chunk.data(), read);
    }
    return ParsePlayListText(text);
}

bool ReadPlayListFile(LPCSTR path, PlayListContents& contents)
{
    const HFILE file = _lopen(path, OF_READ | OF_SHARE_DENY_NONE);
    if (file == HFILE_ERROR)
        return false;
    std::optional<PlayListContents> read = ReadPlayList(file);
    // Closed before the result is looked at, so a refused file does not leave its handle open.
    _lclose(file);
    if (!read)
        return false;
    // Reached only on success: after a failed read the caller's contents are unchanged.
    contents = std::move(*read);
    return true;
}

std::string SkippedReport(const PlayListContents& contents)
{
    if (contents.skippedCount == 0)
        return {};
    std::string report = contents.skippedCount == 1
        ? std::string("1 entry of the play list was skipped:")
        : std::to_string(contents.skippedCount) + " entries of the play list were skipped:";
    for (const PlayListSkip& skip : contents.skipped) {
        report += "\n";
        if (!skip.token.empty())
            report += skip.token + " - ";
        report += ReasonText(skip.reason);
    }
    // With 11 skips, eight are named and this line stands for the other three.
    if (contents.skippedCount > contents.skipped.size())
        report += "\n...";
    return report;
}
