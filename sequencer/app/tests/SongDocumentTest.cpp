/*
 * Checks how a song document opens, saves and asks about unsaved changes, and what state it keeps
 * when one of these fails. Tests write song files to a simulated drive and queue the answers to
 * message boxes and file dialogs beforehand, since the calls under test show and close them before
 * returning. They then compare the path, format, caption, recent list, modified flag and box
 * texts. Reading the box texts also removes them, so each check covers the boxes shown since the
 * last one.
 */
#include "AppTest.h"

#include "engine/Song.h"
#include "sequencer/core/Track.h"
#include "sequencer/core/TrackTable.h"
#include "sequencer/songfile/SongFileCodes.h"

#include "platform/MessageBox.h"
#include "platform/testing/FileDialogScript.h"

#include <filesystem>
#include <fstream>
#include <functional>

namespace {

using platform::testing::ChooseFile;
using platform::testing::ChooseFileType;
using platform::testing::QueueFileDialogScript;

// The keys of the notes in ThreeNoteSong(); finding them again shows that this song is loaded.
const std::vector<int> kThreeNotes = { 60, 62, 64 };

class SongDocumentTest : public AppTest {
protected:
    // Writes the file and opens it, and returns the full path for later comparison. It uses EXPECT
    // because the ASSERT macros work only in functions that return nothing, so a failed open is
    // recorded and the test goes on.
    std::string OpenSong(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        const std::string path = WriteSongFile(m_desktop, name, bytes);
        EXPECT_EQ(m_document->Open(path.c_str(), true), DOC_OK);
        return path;
    }
};

TEST_F(SongDocumentTest, OpensAStandardFileAndNamesItInTheCaption)
{
    const std::string path = OpenSong("SONG.MID", ThreeNoteSong());
    EXPECT_EQ(NoteKeys(), kThreeNotes);
    EXPECT_EQ(Caption(), "MIDI Kesmotron - SONG.MID");
    EXPECT_EQ(m_document->format, kFormatStandard);
    EXPECT_EQ(TheSong().modified, 0);
    EXPECT_EQ(std::string(m_recent->Entry(0)), path);
    EXPECT_TRUE(TakeBoxTexts().empty());
}

TEST_F(SongDocumentTest, AMissingFileIsReportedAndThePreviousOneLoadedAgain)
{
    const std::string previous = OpenSong("SONG.MID", ThreeNoteSong());
    // The result is DOC_OK although the file is missing, because the previous song was loaded
    // again. The failure shows only in the box and in the unchanged path.
    EXPECT_EQ(m_document->Open("C:\\NOPE.MID", false), DOC_OK);
    EXPECT_EQ(TakeBoxTexts(), std::vector<std::string> { "Cannot find C:\\NOPE.MID." });
    EXPECT_EQ(std::string(m_document->Path()), previous);
    EXPECT_EQ(NoteKeys(), kThreeNotes);
}

struct RejectCase {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* box;
};

// Files turned down because of their type, before the loaded song is touched. A file that turns
// out broken while it is being read ends differently: that song is emptied.
class SongDocumentRejectTest : public SongDocumentTest, public ::testing::WithParamInterface<RejectCase> { };

TEST_P(SongDocumentRejectTest, LeavesTheLoadedSongAsItWas)
{
    // The loaded song is RIFF while two of the rejected files are named .MID, so a format taken
    // over from the rejected file would show.
    const std::string previous = OpenSong("SONG.RMI", RiffOf(ThreeNoteSong()));
    const RejectCase& c = GetParam();
    const std::string path = WriteSongFile(m_desktop, c.name, c.bytes);
    EXPECT_EQ(m_document->Open(path.c_str(), false), DOC_OK);
    EXPECT_EQ(TakeBoxTexts(), std::vector<std::string> { c.box });
    EXPECT_EQ(std::string(m_document->Path()), previous);
    EXPECT_EQ(NoteKeys(), kThreeNotes);
    EXPECT_EQ(Caption(), "MIDI Kesmotron - SONG.RMI");
    EXPECT_EQ(m_document->format, kFormatRiff) << "the document's format as it was";
    // So the next Save writes the file in place, without the save dialog.
    EXPECT_EQ(m_document->Save(), DOC_OK);
    EXPECT_TRUE(TakeBoxTexts().empty());
}

// The first file is a well-formed RIFF file of another kind and gets its own message. Eight bytes
// of text and an empty file both count as an unknown type.
INSTANTIATE_TEST_SUITE_P(Files, SongDocumentRejectTest,
    ::testing::Values(RejectCase { "WAVE.RMI", RiffOf({ 1, 2, 3, 4 }, "WAVE"), "WAVE.RMI contains no MIDI data." },
        RejectCase { "TEXT.MID", { 'h', 'e', 'l', 'l', 'o', '!', '!', '!' }, "TEXT.MID is an unknown file type" },
        RejectCase { "EMPTY.MID", {}, "EMPTY.MID is an unknown file type" }),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so the extension is cut off:
        // "WAVE.RMI" becomes "WAVE".
        const std::string name = info.param.name;
        return name.substr(0, name.find('.'));
    });

TEST_F(SongDocumentTest, InvalidDataEmptiesTheSongAndLeavesItUntitled)
{
    OpenSong("SONG.MID", ThreeNoteSong());
    std::vector<uint8_t> broken = ThreeNoteSong();
    // Ten bytes are cut from the end while the file's header stays intact, so the file is accepted
    // as a standard one and fails only when its track is read.
    broken.resize(broken.size() - 10);
    // The file header takes bytes 0 to 13, the track's tag 14 to 17 and its length 18 to 21,
    // highest byte first. Byte 21 is therefore the lowest byte of the length and is set to 127.
    broken[21] = 0x7F; // the track claims more than is there
    const std::string path = WriteSongFile(m_desktop, "BROKEN.MID", broken);
    EXPECT_NE(m_document->Open(path.c_str(), false), DOC_OK);
    EXPECT_EQ(TakeBoxTexts(), std::vector<std::string> { "BROKEN.MID contains invalid data!" });
    EXPECT_TRUE(NoteKeys().empty());
    EXPECT_STREQ(m_document->Path(), "");
    EXPECT_EQ(TheSong().modified, 0) << "an empty song has nothing to save";
}

TEST_F(SongDocumentTest, ANameInTheCurrentDirectoryBecomesItsFullPath)
{
    WriteSongFile(m_desktop, "SONG.MID", ThreeNoteSong());
    // The bare name has to be completed with the current directory, or the path and the recent
    // entry would point elsewhere once that directory changes. The caption and the save question
    // still show the name alone.
    EXPECT_EQ(m_document->Open("SONG.MID", true), DOC_OK);
    EXPECT_STREQ(m_document->Path(), "C:\\SONG.MID");
    EXPECT_EQ(Caption(), "MIDI Kesmotron - SONG.MID");
    EXPECT_STREQ(m_recent->Entry(0), "C:\\SONG.MID");
    TheSong().modified = 1;
    m_desktop.QueueMessageBoxAnswer(IDNO);
    EXPECT_EQ(m_document->QuerySave(false), QS_NOT_SAVED);
    EXPECT_EQ(
        TakeBoxTexts(), std::vector<std::string> { "SONG.MID has been changed.\nWould you like to save changes?" });
}

// A recent-file entry clears the modified flag only when it got as far as opening: an empty entry
// or a cancelled save question leaves the unsaved changes for Exit to ask about.
struct RecentEntryCase {
    const char* name;
    bool emptyEntry;
    int answer; // to the save question
    uint16_t modified;
};

class SongDocumentRecentTest : public SongDocumentTest, public ::testing::WithParamInterface<RecentEntryCase> { };

// Opens one or two songs, marks the current one as changed and picks an entry from the recent
// list. The flag afterwards tells how far the entry got.
TEST_P(SongDocumentRecentTest, KeepsUnsavedChangesUnlessItOpens)
{
    const RecentEntryCase& c = GetParam();
    OpenSong("SONG.MID", ThreeNoteSong());
    if (!c.emptyEntry)
        OpenSong("OTHER.MID", ThreeNoteSong()); // SONG.MID is now the second entry
    TheSong().modified = 1;
    m_desktop.QueueMessageBoxAnswer(c.answer);
    // Entry 3 is the fourth and still empty, as a single song was opened in that case. Entry 1 is
    // the second, where SONG.MID went when OTHER.MID took the top.
    m_recent->OpenEntry(IDM_RECENT_FIRST + (c.emptyEntry ? 3 : 1));
    EXPECT_EQ(TheSong().modified, c.modified);
}

// With the empty entry the flag stays 1 although No is queued as the answer. The other two rows
// pick the same entry and differ only in the answer, Cancel keeping the changes and No dropping
// them.
INSTANTIATE_TEST_SUITE_P(Cases, SongDocumentRecentTest,
    ::testing::Values(RecentEntryCase { "EmptyEntry", true, IDNO, 1 },
        RecentEntryCase { "SaveQuestionCancelled", false, IDCANCEL, 1 },
        RecentEntryCase { "ChangesDropped", false, IDNO, 0 }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SongDocumentTest, ARiffMidiFileKeepsItsFormat)
{
    OpenSong("SONG.RMI", RiffOf(ThreeNoteSong()));
    EXPECT_EQ(m_document->format, kFormatRiff);
    EXPECT_EQ(NoteKeys(), kThreeNotes);
}

TEST_F(SongDocumentTest, ATemporaryFileIsUntitledModifiedAndNotListed)
{
    // The bytes are those of an ordinary song, so it is the name alone that makes the document
    // temporary.
    OpenSong("~KSM0001.TMP", ThreeNoteSong());
    EXPECT_TRUE(m_document->IsTemporary());
    EXPECT_EQ(Caption(), "MIDI Kesmotron - (Untitled)");
    EXPECT_EQ(TheSong().modified, 1);
    EXPECT_STREQ(m_recent->Entry(0), "");
    // Its save question is skipped unless asked for: it is saved in place.
    EXPECT_EQ(m_document->QuerySave(false), QS_NOTHING);
    EXPECT_TRUE(TakeBoxTexts().empty());
}

TEST_F(SongDocumentTest, SaveAsRiffThroughTheDialogAndOpenAgain)
{
    OpenSong("SONG.MID", ThreeNoteSong());
    // The steps run in this order: the file type is chosen first, then the name. Type 2 is the one
    // that leads to the RIFF format.
    QueueFileDialogScript({ ChooseFileType(2), ChooseFile("C:\\OUT.RMI") });
    EXPECT_EQ(m_document->SaveAs(nullptr), DOC_OK);
    EXPECT_EQ(m_document->format, kFormatRiff);
    EXPECT_EQ(std::string(m_document->Path()), "C:\\OUT.RMI");
    // Opening the file again shows that the RIFF format was really written and not just noted in
    // the document.
    EXPECT_EQ(m_document->Open("C:\\OUT.RMI", true), DOC_OK);
    EXPECT_EQ(m_document->format, kFormatRiff);
    EXPECT_EQ(NoteKeys(), kThreeNotes);
    EXPECT_EQ(std::string(m_recent->Entry(0)), "C:\\OUT.RMI");
}

TEST_F(SongDocumentTest, SaveOfAnUntitledSongCancelledLeavesThePathEmpty)
{
    // A song without a path makes Save open the dialog, just as SaveAs(nullptr) does.
    QueueFileDialogScript({ platform::testing::PressButton(IDCANCEL) });
    EXPECT_EQ(m_document->Save(), DOC_CANCELLED);
    EXPECT_STREQ(m_document->Path(), "");
}

TEST_F(SongDocumentTest, SaveOfAnUntitledSongThatWritesNothingLeavesItUntitled)
{
    TheSong().modified = 1;
    // A name that cannot be created: the dialog accepts it and the failure comes only when the
    // file is opened for writing.
    QueueFileDialogScript({ ChooseFile("Z:\\proc\\x.mid") });
    EXPECT_EQ(m_document->Save(), DOC_NOT_OPENED);
    EXPECT_EQ(TakeBoxTexts(), std::vector<std::string> { "Disk Error writing file Z:\\proc\\x.mid." });
    // The caption is built anew from the document before it is read, so a name left behind by the
    // failed save would appear in it.
    m_document->UpdateCaption();
    EXPECT_STREQ(m_document->Path(), "");
    EXPECT_EQ(Caption(), "MIDI Kesmotron - (Untitled)");
    EXPECT_EQ(TheSong().modified, 1);
}

TEST_F(SongDocumentTest, AFailedSaveSaysSoAndKeepsTheSongModified)
{
    OpenSong("SONG.MID", ThreeNoteSong());
    TheSong().modified = 1;
    // A name passed in skips the dialog. The folder was never made, so the file cannot be created.
    EXPECT_EQ(m_document->SaveAs("C:\\NODIR\\OUT.MID"), DOC_NOT_OPENED);
    EXPECT_EQ(TakeBoxTexts(), std::vector<std::string> { "Disk Error writing file C:\\NODIR\\OUT.MID." });
    EXPECT_EQ(TheSong().modified, 1);
}

// A save that writes nothing leaves the document as it was: its name, format and caption, and the
// song still modified, so the next Save writes the file it came from.
struct FailedSaveCase {
    const char* name;
    bool silenced; // a track in use is muted, and the question about it is cancelled
    bool blocked; // a folder stands where the song's own file was
    // The save to try, run on the fixture's document. It is a function because the cases are built
    // before any document exists.
    std::function<uint8_t(SongDocument&)> save;
    uint8_t result;
    const char* box;
};

class SongDocumentFailedSaveTest : public SongDocumentTest, public ::testing::WithParamInterface<FailedSaveCase> { };

// Opens a RIFF song, puts the case's obstacle in the way and tries the save. After checking that
// the document is unchanged, it removes the obstacle and saves again, which must now write the
// song's own file without a question or dialog.
TEST_P(SongDocumentFailedSaveTest, LeavesTheDocumentAsItWas)
{
    const FailedSaveCase& c = GetParam();
    const std::string path = OpenSong("SONG.RMI", RiffOf(ThreeNoteSong()));
    const std::filesystem::path file = m_desktop.DriveC() / "SONG.RMI";
    Track* first = TheSong().tracks->At(0);
    if (c.silenced) {
        // The audible flag is cleared directly, which stands for any mix of Mute and Solo that
        // silences the track. The cast is there because ~ works on an int, which is wider than the
        // flags.
        first->flags &= static_cast<uint8_t>(~TRK_AUDIBLE);
        m_desktop.QueueMessageBoxAnswer(IDCANCEL);
    }
    if (c.blocked) {
        // A folder of the same name makes opening the song's own path for writing fail, although
        // the document still holds that path.
        std::filesystem::remove(file);
        std::filesystem::create_directory(file);
    }
    TheSong().modified = 1;
    EXPECT_EQ(c.save(*m_document), c.result);
    EXPECT_EQ(TakeBoxTexts(), std::vector<std::string> { c.box });
    m_document->UpdateCaption();
    EXPECT_EQ(std::string(m_document->Path()), path);
    EXPECT_EQ(m_document->format, kFormatRiff);
    EXPECT_STREQ(m_document->Extension(), "RMI");
    EXPECT_EQ(Caption(), "MIDI Kesmotron - SONG.RMI");
    EXPECT_EQ(TheSong().modified, 1) << "nothing was written";

    // Both steps do no harm where the case set up no obstacle: the flag is already set, and
    // remove_all deletes a plain file as well as a folder.
    first->flags |= TRK_AUDIBLE;
    // With the old file gone too, the file found after the save can only be the one that save has
    // written.
    std::filesystem::remove_all(file);
    EXPECT_EQ(m_document->Save(), DOC_OK);
    EXPECT_TRUE(TakeBoxTexts().empty());
    EXPECT_TRUE(std::filesystem::is_regular_file(file)) << "the next Save writes the song's own file";
    EXPECT_EQ(TheSong().modified, 0);
}

const char* const kSilencedQuestion = "Data in tracks currently silenced by Mute and/or Solo\nwill not be saved in "
                                      "MIDI file format.\nOK to delete data?";

// Three cases fail on the disk and two stop at the question about silenced tracks. In those two
// the target could be written, so the cancelled question alone prevents the save.
INSTANTIATE_TEST_SUITE_P(Saves, SongDocumentFailedSaveTest,
    ::testing::Values(FailedSaveCase { "SaveAsANameThatCannotBeWritten", false, false,
                          [](SongDocument& d) { return d.SaveAs("Z:\\proc\\x.mid"); }, DOC_NOT_OPENED,
                          "Disk Error writing file Z:\\proc\\x.mid." },
        FailedSaveCase { "SaveAsFromTheDialogAsAnotherType", false, false,
            [](SongDocument& d) {
                // Queued inside the function so that the script belongs to this case alone. It
                // picks a type other than RIFF, so the test would notice if that choice outlived
                // the failed save.
                QueueFileDialogScript({ ChooseFileType(0), ChooseFile("Z:\\proc\\x.mid") });
                return d.SaveAs(nullptr);
            },
            DOC_NOT_OPENED, "Disk Error writing file Z:\\proc\\x.mid." },
        FailedSaveCase { "SaveAsWithSilencedTracksCancelled", true, false,
            [](SongDocument& d) { return d.SaveAs("C:\\OTHER.MID"); }, DOC_CANCELLED, kSilencedQuestion },
        FailedSaveCase { "SaveWithSilencedTracksCancelled", true, false, [](SongDocument& d) { return d.Save(); },
            DOC_CANCELLED, kSilencedQuestion },
        FailedSaveCase { "SaveOverAFolder", false, true, [](SongDocument& d) { return d.Save(); }, DOC_NOT_OPENED,
            "Disk Error writing file C:\\SONG.RMI." }),
    [](const auto& info) { return std::string(info.param.name); });

struct MutedCase {
    uint8_t format;
    bool asks;
};

// The document's format decides whether the question comes, not the extension: each case saves to
// the same .MID name, and only the sequencer's own format goes through unasked.
class SongDocumentMutedTest : public SongDocumentTest, public ::testing::WithParamInterface<MutedCase> { };

TEST_P(SongDocumentMutedTest, AsksBeforeDroppingSilencedTracksFromMidiFiles)
{
    OpenSong("SONG.MID", ThreeNoteSong());
    TheSong().tracks->At(0)->flags &= static_cast<uint8_t>(~TRK_AUDIBLE);
    m_document->format = GetParam().format;
    // Queued for each format. Where the question comes, Cancel turns into DOC_CANCELLED; where it
    // does not, the answer goes unused and the save succeeds.
    m_desktop.QueueMessageBoxAnswer(IDCANCEL);
    const uint8_t result = m_document->SaveAs("C:\\MUTED.MID");
    const std::vector<std::string> boxes = TakeBoxTexts();
    EXPECT_EQ(!boxes.empty(), GetParam().asks);
    EXPECT_EQ(result, GetParam().asks ? DOC_CANCELLED : DOC_OK);
}

INSTANTIATE_TEST_SUITE_P(Formats, SongDocumentMutedTest,
    ::testing::Values(
        MutedCase { kFormatStandard, true }, MutedCase { kFormatOwn, false }, MutedCase { kFormatRiff, true }),
    [](const auto& info) {
        // Picks a readable test name for each format.
        return std::string(info.param.format == kFormatOwn ? "Own"
                : info.param.format == kFormatRiff         ? "Riff"
                                                           : "Standard");
    });

TEST_F(SongDocumentTest, TheSaveQuestionCancelledKeepsTheSongModified)
{
    // The flag alone brings up the question; the song is empty and has no name, so the text says
    // "(Untitled)".
    TheSong().modified = 1;
    m_desktop.QueueMessageBoxAnswer(IDCANCEL);
    EXPECT_EQ(m_document->QuerySave(false), QS_CANCELLED);
    EXPECT_EQ(
        TakeBoxTexts(), std::vector<std::string> { "(Untitled) has been changed.\nWould you like to save changes?" });
    EXPECT_EQ(TheSong().modified, 1);
    // The cancelled question left the flag set, so the second call asks again and uses this
    // answer. No counts as settled: the flag is cleared although nothing was saved.
    m_desktop.QueueMessageBoxAnswer(IDNO);
    EXPECT_EQ(m_document->QuerySave(false), QS_NOT_SAVED);
    EXPECT_EQ(TheSong().modified, 0);
}

} // namespace
