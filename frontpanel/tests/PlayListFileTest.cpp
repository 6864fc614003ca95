// The play-list file: its exact bytes, reading it back, and what a bad file loads and skips.

#include "PlayListFile.h"

#include "FrontPanelTestSupport.h"

#include "platform/Files.h"
#include "platform/WholeFile.h"
#include "platform/testing/TestDesktop.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace frontpanel::testing;

namespace {

// Takes play lists through both directions: FormatPlayListText makes the text that ReplaceDosFile
// writes, and ReadPlayListFile or ParsePlayListText turns text into a PlayListContents. That holds
// the paths kept, records of skipped entries, and a skippedCount that can be larger than the
// number of records. SkippedReport words the skips for the user. Each test gets its own
// TestDesktop, whose drive C: holds the files, and several compare bytes afterwards to show that
// reading changed nothing.
class PlayListFileTest : public ::testing::Test {
protected:
    platform::testing::TestDesktop m_desktop;
};

TEST_F(PlayListFileTest, RoundTripIsByteExact)
{
    // Deliberately out of alphabetical order, so a writer or reader that sorted would fail.
    const std::vector<std::string> songs = { "C:\\B.MID", "C:\\A.MID", "C:\\C.RMI" };
    for (const std::string& song : songs)
        PutFile(song.c_str(), "MThd");
    ASSERT_TRUE(platform::ReplaceDosFile("C:\\SONGS.ZML", FormatPlayListText(songs)));
    // A CR LF ends each path, and one more, an empty line, marks the end of the list.
    const std::string expected = "C:\\B.MID\r\nC:\\A.MID\r\nC:\\C.RMI\r\n\r\n";
    EXPECT_EQ(FileBytes("C:\\SONGS.ZML"), expected);

    PlayListContents read;
    ASSERT_TRUE(ReadPlayListFile("C:\\SONGS.ZML", read));
    EXPECT_EQ(read.paths, songs);
    EXPECT_EQ(read.skippedCount, 0u);
    EXPECT_EQ(SkippedReport(read), "");
    ASSERT_TRUE(platform::ReplaceDosFile("C:\\AGAIN.ZML", FormatPlayListText(read.paths)));
    EXPECT_EQ(FileBytes("C:\\AGAIN.ZML"), expected);
}

TEST_F(PlayListFileTest, PathsWithBlanksAreQuotedAndComeBackWhole)
{
    // The file is in the ANSI set: the N with a tilde is one byte.
    const std::vector<std::string> songs = { "C:\\MY MUSIC\\TAKE ONE.WAV", "C:\\MY MUSIC\\NI\xD1O.WAV" };
    // Without quotes a blank would split the first path into C:\MY, MUSIC\TAKE and ONE.WAV on
    // reading.
    ASSERT_TRUE(platform::ReplaceDosFile("C:\\TAKES.ZSL", FormatPlayListText(songs)));
    EXPECT_EQ(FileBytes("C:\\TAKES.ZSL"), "\"C:\\MY MUSIC\\TAKE ONE.WAV\"\r\n\"C:\\MY MUSIC\\NI\xD1O.WAV\"\r\n\r\n");
    PlayListContents read;
    ASSERT_TRUE(ReadPlayListFile("C:\\TAKES.ZSL", read));
    EXPECT_EQ(read.paths, songs);
    EXPECT_EQ(read.skippedCount, 0u);
}

TEST_F(PlayListFileTest, EmptyListIsTheEndMarkerAlone)
{
    EXPECT_EQ(FormatPlayListText({}), "\r\n");
    EXPECT_TRUE(ParsePlayListText("\r\n").paths.empty());
}

TEST_F(PlayListFileTest, WriterLeavesOutPathsNoItemHolds)
{
    // The limit is one more than the longest path kept. The over-long path stands between two good
    // ones to show that it leaves no empty line, which would read as the end marker, and does not
    // stop the writer.
    const std::string longest(kListPathLimit - 1, 'x');
    const std::string tooLong(kListPathLimit, 'y');
    EXPECT_EQ(FormatPlayListText({ "C:\\A.WAV", tooLong, longest }), "C:\\A.WAV\r\n" + longest + "\r\n\r\n");
}

struct ParseCase {
    const char* name;
    std::string text;
    std::vector<std::string> paths;
    // The expected reasons in the order the entries occur in the text.
    std::vector<PlayListSkip::Reason> skipped;
};

TEST_F(PlayListFileTest, ReaderTakesTokensAndSkipsWhatNoItemCanBe)
{
    using R = PlayListSkip::Reason;
    const ParseCase cases[] = {
        { "lines", "C:\\A.WAV\r\nC:\\B.WAV\r\n\r\n", { "C:\\A.WAV", "C:\\B.WAV" }, {} },
        { "blanks and tabs split", "C:\\MY SONG.MID\t D:\\X.MID\n\n\n", { "C:\\MY", "SONG.MID", "D:\\X.MID" }, {} },
        { "no line end", "C:\\A.WAV", { "C:\\A.WAV" }, {} },
        { "drive or directory alone", "C:\r\nC:\\SOUNDS\\\r\n.WAV\r\nC:\\B\r\n", { "C:\\B" },
            { R::NoFileName, R::NoFileName, R::NoFileName } },
        { "over-long", std::string(kListPathLimit, 'z') + "\r\nC:\\A.WAV\r\n", { "C:\\A.WAV" }, { R::TooLong } },
        { "longest kept", std::string(kListPathLimit - 1, 'z') + "\r\n", { std::string(kListPathLimit - 1, 'z') },
            {} },
        { "control bytes", std::string("C:\\A.WAV\r\nMThd\0\0\0\x06\x01\r\n", 21), { "C:\\A.WAV" },
            { R::NotText } },
        { "title line", "Quorvan MIDI File Play List\r\n\x1A", { "Quorvan", "MIDI", "File", "Play", "List" },
            { R::NotText } },
        { "quoted and plain", "\"C:\\MY SONG.MID\"\r\nC:\\A.MID\r\n\"C:\\B.MID\"\r\n\r\n",
            { "C:\\MY SONG.MID", "C:\\A.MID", "C:\\B.MID" }, {} },
        { "quoted, no line end", "\"C:\\MY SONG.MID\"", { "C:\\MY SONG.MID" }, {} },
        { "unclosed quote skips its line", "\"C:\\MY SONG.MID\r\nC:\\A.MID\r\n", { "C:\\A.MID" },
            { R::NoClosingQuote } },
        { "empty quotes", "\"\"\r\n", {}, { R::NoFileName } },
        { "a tab in quotes", "\"C:\\MY\tSONG.MID\"\r\n", {}, { R::NotText } },
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.name);
        const PlayListContents contents = ParsePlayListText(c.text);
        EXPECT_EQ(contents.paths, c.paths);
        // Must hold before the loop below, which uses one index for both vectors.
        ASSERT_EQ(contents.skipped.size(), c.skipped.size());
        EXPECT_EQ(contents.skippedCount, c.skipped.size());
        for (size_t i = 0; i < c.skipped.size(); ++i)
            EXPECT_EQ(contents.skipped[i].reason, c.skipped[i]);
    }
}

TEST_F(PlayListFileTest, BadFileLoadsWhatItCanSaysWhatItSkippedAndStaysAsItWas)
{
    PutFile("C:\\ONE.MID", "MThd");
    PutFile("C:\\TWO.MID", "MThd");
    // The run of 200 letters is over the path limit, and the report shows its first 40. The entry
    // of control bytes is reported by its reason alone.
    const std::string bad = "C:\\ONE.MID\r\nC:\\GONE.MID\r\n" + std::string(200, 'L')
        + "\r\nC:\\TWO.MID\r\n\x7F\x01\x02\r\n\r\n";
    PutFile("C:\\BAD.ZML", bad);

    PlayListContents contents;
    ASSERT_TRUE(ReadPlayListFile("C:\\BAD.ZML", contents));
    // A missing file is still an item: the list keeps what it was given.
    EXPECT_EQ(contents.paths, (std::vector<std::string> { "C:\\ONE.MID", "C:\\GONE.MID", "C:\\TWO.MID" }));
    EXPECT_EQ(contents.skippedCount, 2u);
    EXPECT_EQ(SkippedReport(contents),
        "2 entries of the play list were skipped:\n" + std::string(40, 'L') + " - path too long\nnot text");
    EXPECT_EQ(FileBytes("C:\\BAD.ZML"), bad);
}

TEST_F(PlayListFileTest, BinaryFileLoadsOnlyItsTokensWithoutControlBytesAndCountsTheRest)
{
    std::string binary;
    // 37 is odd, so every 256 steps visit each byte value once; 4096 bytes hold each value 16
    // times.
    for (int i = 0; i < 4096; ++i)
        binary += static_cast<char>((i * 37) & 0xFF);
    PutFile("C:\\NOISE.ZML", binary);
    PlayListContents contents;
    ASSERT_TRUE(ReadPlayListFile("C:\\NOISE.ZML", contents));
    // Whether such a token names a file is found when it is played, as for any item.
    for (const std::string& path : contents.paths) {
        // The cast keeps bytes from 0x80 up from counting as negative where char is signed.
        for (const char c : path)
            ASSERT_GE(static_cast<unsigned char>(c), 0x20u) << path;
    }
    // The records stop at some point while the count goes on; the report then ends in dots on a
    // line of their own.
    EXPECT_GT(contents.skippedCount, contents.skipped.size());
    const std::string report = SkippedReport(contents);
    EXPECT_EQ(report.substr(report.size() - 4), "\n...");
    EXPECT_EQ(FileBytes("C:\\NOISE.ZML"), binary);
}

TEST_F(PlayListFileTest, OneSkipIsReportedInTheSingular)
{
    const PlayListContents contents = ParsePlayListText("C:\\\r\n");
    EXPECT_EQ(SkippedReport(contents), "1 entry of the play list was skipped:\nC:\\ - no file name");
    // An unclosed quote takes in the rest of its line, blank included, so this is one skip and not
    // two. The opening quote stays in the reported text.
    EXPECT_EQ(SkippedReport(ParsePlayListText("\"C:\\MY SONG.MID\r\n")),
        "1 entry of the play list was skipped:\n\"C:\\MY SONG.MID - no closing quote");
}

TEST_F(PlayListFileTest, MissingOrUnwritableFilesFail)
{
    PlayListContents contents;
    EXPECT_FALSE(ReadPlayListFile("C:\\NONE.ZML", contents));
    // The write fails because the directory does not exist; it is not created on the way.
    EXPECT_FALSE(platform::ReplaceDosFile("C:\\NO\\SUCH\\DIR\\A.ZML", FormatPlayListText({ "C:\\A.MID" })));
}

TEST_F(PlayListFileTest, ListsThatWouldExhaustMemoryAreRefused)
{
    PutFile("C:\\A.MID", "MThd");
    // The path and its CR LF take 10 bytes, so the blanks bring the file to exactly the limit; one
    // more blank below puts it over.
    const std::string fits = "C:\\A.MID\r\n" + std::string(kPlayListFileLimit - 10, ' ');
    PutFile("C:\\FULL.ZML", fits);
    PlayListContents contents;
    ASSERT_TRUE(ReadPlayListFile("C:\\FULL.ZML", contents)) << "a list of the largest size still loads";
    EXPECT_EQ(contents.paths, std::vector<std::string> { "C:\\A.MID" });

    PutFile("C:\\OVER.ZML", fits + " ");
    // A sparse file: as large as it looks, with nothing on the disk.
    PutFile("C:\\HUGE.ZML", "C:\\A.MID\r\n");
    // The file must exist before it can be resized. The ull suffix matters: 3 shifted by 30 is
    // 3221225472, too large for a 32-bit int.
    std::filesystem::resize_file(m_desktop.DriveC() / "HUGE.ZML", 3ull << 30);
    for (const char* path : { "C:\\OVER.ZML", "C:\\HUGE.ZML", "Z:\\dev\\zero" })
        EXPECT_FALSE(ReadPlayListFile(path, contents)) << path;
}

} // namespace
