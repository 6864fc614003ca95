// The file lists: loading and saving list files, directory lists, the overwrite and save
// questions, and their kinds' tables.

#include "FakeEngine.h"
#include "PlayListKinds.h"

#include "platform/Controls.h"
#include "FrontPanelTestSupport.h"

#include "platform/Files.h"
#include "platform/MessageBox.h"
#include "platform/Windows.h"
#include "platform/testing/FileSizeLimit.h"
#include "platform/testing/TestDesktop.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

using namespace frontpanel::testing;

namespace {

// Each test starts with a simulated desktop, a bare panel window and a DatPlayList on a
// FakeEngine. The tests then judge the list by its items, the loads the engine noted, the bytes of
// files on the simulated C: drive and the message boxes the desktop caught. Message boxes take
// their answers from a queue, so an answer has to be queued before the call that asks.
class FilePlayListTest : public ::testing::Test {
protected:
    FilePlayListTest()
    {
        WNDCLASS plain {};
        plain.lpfnWndProc = &DefWindowProc;
        plain.lpszClassName = "FileListTestPanel";
        RegisterClass(&plain);
        m_panel = CreateWindow(
            "FileListTestPanel", "", WS_OVERLAPPED, 0, 0, 100, 100, HWND(), HMENU(), HINSTANCE(), nullptr);
        // EXPECT and not ASSERT, because a fatal googletest assertion returns from its function,
        // which a constructor does not allow.
        EXPECT_TRUE(m_list.Init(m_panel));
        std::filesystem::create_directories(m_desktop.DriveC() / "MUSIC" / "SUB");
        std::filesystem::create_directories(m_desktop.DriveC() / "LISTS");
    }
    ~FilePlayListTest() override { DestroyWindow(m_panel); }

    // Puts each file on the disk first and then inserts its path directly, without going through
    // Load. The list file name and the modified flag are left for the test to set.
    void Fill(const std::vector<std::string>& paths)
    {
        for (const std::string& path : paths) {
            PutFile(path.c_str(), "RIFF");
            m_list.InsertItem(path.c_str(), path.c_str(), "0");
        }
    }
    // Takes the list as a parameter so that tests with a second list, such as a MidiPlayList, can
    // read it the same way.
    std::vector<std::string> Items(FilePlayList& list)
    {
        std::vector<std::string> items;
        for (int i = 0; i < list.Count(); ++i) {
            char text[kItemTextSize];
            list.GetItemText(i, text, sizeof text);
            items.emplace_back(text);
        }
        return items;
    }

    // The order of these members counts. They are built from top to bottom and destroyed in
    // reverse, so the desktop outlives the list and m_engine exists before m_list is given its
    // address.
    platform::testing::TestDesktop m_desktop;
    HWND m_panel;
    FakeEngine m_engine;
    DatPlayList m_list { &m_engine, HINSTANCE() };
};

TEST_F(FilePlayListTest, SavedListLoadsAgainInOrderAndEndsWithAnEmptyLine)
{
    // Deliberately not in alphabetical order: a save or load that sorted the items would fail
    // here.
    const std::vector<std::string> songs = { "C:\\MUSIC\\B.WAV", "C:\\MUSIC\\A.WAV", "C:\\MUSIC\\C.WAV" };
    Fill(songs);
    ASSERT_EQ(m_list.Save("C:\\LISTS\\MINE.ZSL"), 1);
    // Three items give three lines, each ended by CR LF, and one more CR LF makes the empty line
    // that closes the file.
    EXPECT_EQ(FileBytes("C:\\LISTS\\MINE.ZSL"), "C:\\MUSIC\\B.WAV\r\nC:\\MUSIC\\A.WAV\r\nC:\\MUSIC\\C.WAV\r\n\r\n");

    // The second list has its own engine, so engine.loads holds nothing from the first list.
    FakeEngine engine;
    DatPlayList again { &engine, HINSTANCE() };
    ASSERT_TRUE(again.Init(m_panel));
    // Set beforehand so that the check of Modified below shows that Load clears the flag.
    again.SetModified(TRUE);
    ASSERT_EQ(again.Load(m_panel, "C:\\LISTS\\MINE.ZSL"), 1);
    EXPECT_EQ(Items(again), songs);
    EXPECT_STREQ(again.ListFileName(), "C:\\LISTS\\MINE.ZSL");
    EXPECT_FALSE(again.Modified());
    EXPECT_EQ(again.Current(), 0);
    ASSERT_FALSE(engine.loads.empty());
    EXPECT_EQ(engine.loads.back(), songs[0]) << "the current item is loaded";
    EXPECT_TRUE(m_desktop.MessageBoxes().empty());
}

TEST_F(FilePlayListTest, AListFileThatCannotBeOpenedLoadsNothingSilently)
{
    Fill({ "C:\\MUSIC\\A.WAV" });
    m_list.SetListFileName("C:\\LISTS\\OLD.ZSL");
    EXPECT_EQ(m_list.Load(m_panel, "C:\\LISTS\\NONE.ZSL"), 0);
    EXPECT_EQ(m_list.Count(), 1);
    // The old name must survive a failed load, since a later save would otherwise go to a file
    // that never supplied these items.
    EXPECT_STREQ(m_list.ListFileName(), "C:\\LISTS\\OLD.ZSL");
    EXPECT_TRUE(m_desktop.MessageBoxes().empty());
}

TEST_F(FilePlayListTest, AListTooLargeToBeOneIsRefusedAndTheListKept)
{
    Fill({ "C:\\MUSIC\\A.WAV" });
    m_list.SetListFileName("C:\\LISTS\\OLD.ZSL");
    // A sparse file: as large as it looks, with nothing on the disk.
    PutFile("C:\\LISTS\\HUGE.ZSL", "C:\\MUSIC\\A.WAV\r\n");
    // 3 << 30 is 3,221,225,472 bytes, more than a signed 32-bit size can hold. The file still
    // begins with a well-formed line, so it is the size and not the first entry that gets it
    // refused.
    std::filesystem::resize_file(m_desktop.DriveC() / "LISTS" / "HUGE.ZSL", 3ull << 30);
    EXPECT_EQ(m_list.Load(m_panel, "C:\\LISTS\\HUGE.ZSL"), 0);
    // Counted before the device is tried, so the test does not say whether that second refusal
    // shows a box as well.
    ASSERT_EQ(m_desktop.MessageBoxes().size(), 1u);
    EXPECT_EQ(m_desktop.MessageBoxes()[0].text, "Not a correct play list file.");
    EXPECT_EQ(m_desktop.MessageBoxes()[0].caption, "Play List");
    // A device that never ends is refused too, whether it can be opened or not.
    EXPECT_EQ(m_list.Load(m_panel, "Z:\\dev\\zero"), 0);
    EXPECT_EQ(Items(m_list), std::vector<std::string> { "C:\\MUSIC\\A.WAV" });
    EXPECT_STREQ(m_list.ListFileName(), "C:\\LISTS\\OLD.ZSL");
}

TEST_F(FilePlayListTest, BlanksSplitPathsAndTokensWithoutANameAreSkipped)
{
    PutFile("C:\\MUSIC\\MY", "RIFF");
    PutFile("C:\\MUSIC\\SONG.WAV", "RIFF");
    PutFile("C:\\MUSIC\\A.WAV", "RIFF");
    // The first line splits at its blank into two entries. "C:\MUSIC\" and "C:" name no file and
    // are reported, while the empty line between entries is passed over without a report: three
    // items loaded, two skipped.
    PutFile("C:\\LISTS\\SPLIT.ZSL", "C:\\MUSIC\\MY C:\\MUSIC\\SONG.WAV\r\nC:\\MUSIC\\\r\nC:\r\n\r\nC:\\MUSIC\\A.WAV\r\n");
    ASSERT_EQ(m_list.Load(m_panel, "C:\\LISTS\\SPLIT.ZSL"), 1);
    EXPECT_EQ(Items(m_list), (std::vector<std::string> { "C:\\MUSIC\\MY", "C:\\MUSIC\\SONG.WAV", "C:\\MUSIC\\A.WAV" }));
    ASSERT_EQ(m_desktop.MessageBoxes().size(), 1u);
    EXPECT_EQ(m_desktop.MessageBoxes()[0].text,
        "2 entries of the play list were skipped:\nC:\\MUSIC\\ - no file name\nC: - no file name");
}

TEST_F(FilePlayListTest, BadListFileLoadsWhatItCanReportsTheRestAndIsNotChanged)
{
    PutFile("C:\\MUSIC\\ONE.WAV", "RIFF");
    PutFile("C:\\MUSIC\\TWO.WAV", "RIFF");
    // GONE.WAV is a proper path to a file that is not there, and the 300 x's are too long for a
    // path. The next piece needs its length of 9 spelled out, because it contains a zero byte:
    // without it the string would end after five bytes. TWO.WAV comes last without a line end and
    // must still load.
    const std::string bad = "C:\\MUSIC\\ONE.WAV\r\nC:\\MUSIC\\GONE.WAV\r\n" + std::string(300, 'x')
        + std::string("\r\n\x01\x02\xFF\x00\x7F\r\n", 9) + "C:\\MUSIC\\TWO.WAV";
    PutFile("C:\\LISTS\\BAD.ZSL", bad);
    ASSERT_EQ(m_list.Load(m_panel, "C:\\LISTS\\BAD.ZSL"), 1);
    EXPECT_EQ(Items(m_list),
        (std::vector<std::string> { "C:\\MUSIC\\ONE.WAV", "C:\\MUSIC\\GONE.WAV", "C:\\MUSIC\\TWO.WAV" }));
    ASSERT_EQ(m_desktop.MessageBoxes().size(), 1u);
    EXPECT_EQ(m_desktop.MessageBoxes()[0].caption, "Play List");
    // The two entries counted are the overlong line and the line of control bytes. GONE.WAV was
    // loaded as an item, so the report must not mention it.
    EXPECT_NE(m_desktop.MessageBoxes()[0].text.find("2 entries"), std::string::npos);
    EXPECT_EQ(m_desktop.MessageBoxes()[0].text.find("GONE"), std::string::npos);
    EXPECT_EQ(FileBytes("C:\\LISTS\\BAD.ZSL"), bad);
}

TEST_F(FilePlayListTest, AnEntryWhoseFileIsMissingStaysAndIsSavedAgain)
{
    PutFile("C:\\MUSIC\\ONE.WAV", "RIFF");
    const std::string list = "C:\\MUSIC\\GONE.WAV\r\nC:\\MUSIC\\ONE.WAV\r\n\r\n";
    PutFile("C:\\LISTS\\KEEP.ZSL", list);
    // The engine refuses the first item, yet the load below answers 1. A list file is accepted
    // even if its current item does not load, unlike a directory, which is then turned down.
    m_engine.loadAnswers["C:\\MUSIC\\GONE.WAV"] = 0;
    ASSERT_EQ(m_list.Load(m_panel, "C:\\LISTS\\KEEP.ZSL"), 1);
    EXPECT_EQ(Items(m_list), (std::vector<std::string> { "C:\\MUSIC\\GONE.WAV", "C:\\MUSIC\\ONE.WAV" }));
    EXPECT_TRUE(m_desktop.MessageBoxes().empty());
    // KEEP.ZSL exists already, so Save asks before it overwrites and needs this Yes.
    m_desktop.QueueMessageBoxAnswer(IDYES);
    ASSERT_EQ(m_list.Save("C:\\LISTS\\KEEP.ZSL"), 1);
    EXPECT_EQ(FileBytes("C:\\LISTS\\KEEP.ZSL"), list);
}

TEST_F(FilePlayListTest, PathsLongerThanTheOpenFileRecordStillLoad)
{
    // 128 to 143 characters: longer than OFSTRUCT's path, still a valid DOS path.
    std::string dir = "C:\\MUSIC";
    // The path starts at 8 characters and grows by 8 a round, so 14 rounds bring it to exactly
    // 120. "\LONG.WAV" adds 9, which makes 129 and falls inside the range checked below.
    while (dir.size() < 120)
        dir += "\\DEEPDIR";
    std::filesystem::path host = m_desktop.DriveC() / "MUSIC";
    // Walks the same 14 steps on the host side: at runs 9, 17 and so on to 113, one for each
    // "\DEEPDIR" in dir.
    for (size_t at = 9; at < dir.size(); at += 8)
        host /= "DEEPDIR";
    std::filesystem::create_directories(host);
    const std::string song = dir + "\\LONG.WAV";
    ASSERT_GE(song.size(), 128u);
    ASSERT_LE(song.size(), 143u);
    PutFile(song.c_str(), "RIFF");
    PutFile("C:\\LISTS\\LONG.ZSL", song + "\r\n\r\n");
    ASSERT_EQ(m_list.Load(m_panel, "C:\\LISTS\\LONG.ZSL"), 1);
    EXPECT_EQ(Items(m_list), std::vector<std::string> { song });
    EXPECT_TRUE(m_desktop.MessageBoxes().empty());
}

TEST_F(FilePlayListTest, DirectoryLoadListsTheFirstFilterPatternsFilesSortedWithoutSubdirectories)
{
    // The first pattern of this kind's filter is *.wav, so C.VOC and D.TXT stay out although later
    // patterns would match them.
    for (const char* name : { "C:\\MUSIC\\B.WAV", "C:\\MUSIC\\A.WAV", "C:\\MUSIC\\C.VOC", "C:\\MUSIC\\D.TXT" })
        PutFile(name, "RIFF");
    // A folder whose name matches the pattern, to show that folders are told apart by more than
    // their extension.
    std::filesystem::create_directories(m_desktop.DriveC() / "MUSIC" / "DIR.WAV");
    m_list.SetListFileName("C:\\LISTS\\OLD.ZSL");
    m_list.SetModified(TRUE);
    ASSERT_EQ(m_list.Load(m_panel, "C:\\MUSIC\\"), 1);
    // "[..]", "[SUB]" and "[DIR.WAV]" are folders, nothing to play.
    EXPECT_EQ(Items(m_list), (std::vector<std::string> { "C:\\MUSIC\\A.WAV", "C:\\MUSIC\\B.WAV" }));
    // A list made from a directory has no list file, so the name set above must be gone, or a save
    // would overwrite OLD.ZSL with the directory's files.
    EXPECT_EQ(m_list.ListFileName(), nullptr);
    EXPECT_FALSE(m_list.Modified());
    EXPECT_EQ(m_list.Current(), 0);
    EXPECT_EQ(m_engine.loads, std::vector<std::string> { "C:\\MUSIC\\A.WAV" });
}

TEST_F(FilePlayListTest, MidiDirectoryLoadTakesMidiFiles)
{
    FakeEngine engine;
    MidiPlayList midi { &engine, HINSTANCE() };
    ASSERT_TRUE(midi.Init(m_panel));
    for (const char* name : { "C:\\MUSIC\\Z.MID", "C:\\MUSIC\\A.WAV", "C:\\MUSIC\\Y.RMI" })
        PutFile(name, "MThd");
    // With SUB removed only files are left, so the result rests on the pattern alone: Z.MID
    // matches *.mid, while Y.RMI belongs to the filter's second pattern.
    std::filesystem::remove_all(m_desktop.DriveC() / "MUSIC" / "SUB");
    ASSERT_EQ(midi.Load(m_panel, "C:\\MUSIC\\"), 1);
    EXPECT_EQ(Items(midi), std::vector<std::string> { "C:\\MUSIC\\Z.MID" });
}

TEST_F(FilePlayListTest, DirectoryThatListsNothingKeepsTheList)
{
    Fill({ "C:\\MUSIC\\SUB\\KEEP.WAV" });
    m_list.SetListFileName("C:\\LISTS\\OLD.ZSL");
    // C:\NOWHERE is never created, so the listing finds nothing at all, not even a folder entry.
    EXPECT_EQ(m_list.Load(m_panel, "C:\\NOWHERE\\"), 0);
    EXPECT_EQ(Items(m_list), std::vector<std::string> { "C:\\MUSIC\\SUB\\KEEP.WAV" });
    EXPECT_STREQ(m_list.ListFileName(), "C:\\LISTS\\OLD.ZSL");
}

TEST_F(FilePlayListTest, DirectoryWithOnlyFoldersOrWhoseItemDoesNotLoadKeepsTheListAndItsItem)
{
    Fill({ "C:\\LISTS\\KEEP.WAV", "C:\\LISTS\\HOLD.WAV" });
    m_list.SetListFileName("C:\\LISTS\\OLD.ZSL");
    // The second item is made current, because an index of 0 could not be told from a list that
    // had been reset.
    m_list.SetCurrent(1);
    PutFile("C:\\MUSIC\\SUB\\X.WAV", "RIFF");
    struct Case {
        const char* directory;
        int answer; // the engine's answer to loading the directory's item
        std::vector<std::string> loads; // after the list's own item
    };
    // With answer 0 the engine has tried X.WAV and failed, so the list loads its own item,
    // HOLD.WAV, again. After kLoadCancelled nothing is loaded again. With folders alone no item is
    // tried, so the engine gets no call.
    const Case cases[] = {
        { "C:\\MUSIC\\SUB\\", 0, { "C:\\MUSIC\\SUB\\X.WAV", "C:\\LISTS\\HOLD.WAV" } },
        { "C:\\MUSIC\\SUB\\", kLoadCancelled, { "C:\\MUSIC\\SUB\\X.WAV" } },
        { "C:\\MUSIC\\", 1, {} }, // "[..]" and "[SUB]" alone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.directory);
        m_engine.loadAnswers["C:\\MUSIC\\SUB\\X.WAV"] = c.answer;
        // SetCurrent and the earlier cases have left their own loads here; clearing them lets the
        // comparison below be exact.
        m_engine.loads.clear();
        EXPECT_EQ(m_list.Load(m_panel, c.directory), 0);
        EXPECT_EQ(Items(m_list), (std::vector<std::string> { "C:\\LISTS\\KEEP.WAV", "C:\\LISTS\\HOLD.WAV" }));
        EXPECT_EQ(m_list.Current(), 1);
        EXPECT_STREQ(m_list.ListFileName(), "C:\\LISTS\\OLD.ZSL");
        EXPECT_EQ(m_engine.loads, c.loads);
    }
}

struct KindCase {
    bool midi;
    const char* saveAs;
    const char* written;
};

class SaveExtensionTest : public FilePlayListTest, public ::testing::WithParamInterface<KindCase> { };

TEST_P(SaveExtensionTest, ANameWithoutExtensionGetsTheKindsDefault)
{
    const KindCase& c = GetParam();
    FakeEngine engine;
    MidiPlayList midi { &engine, HINSTANCE() };
    // The cast gives both branches the base type, so that the conditional yields a reference to
    // the chosen list itself.
    FilePlayList& list = c.midi ? static_cast<FilePlayList&>(midi) : m_list;
    ASSERT_TRUE(list.Init(m_panel));
    ASSERT_EQ(list.Save(c.saveAs), 1);
    // Even an empty list is written, as nothing but its closing empty line.
    EXPECT_EQ(FileBytes(c.written), "\r\n");
}

// The default extension is added in lower case and only where the name has none. KEPT.TXT keeps an
// extension that is not its kind's own.
INSTANTIATE_TEST_SUITE_P(Kinds, SaveExtensionTest,
    ::testing::Values(KindCase { false, "C:\\LISTS\\WAVES", "C:\\LISTS\\WAVES.zsl" },
        KindCase { true, "C:\\LISTS\\SONGS", "C:\\LISTS\\SONGS.zml" },
        KindCase { true, "C:\\LISTS\\KEPT.TXT", "C:\\LISTS\\KEPT.TXT" }));

TEST_F(FilePlayListTest, OverwriteQuestionNoWritesNothingAndAnswersOne)
{
    Fill({ "C:\\MUSIC\\A.WAV" });
    PutFile("C:\\LISTS\\THERE.ZSL", "old contents");
    m_desktop.QueueMessageBoxAnswer(IDNO);
    // Answering No still returns 1: the user's refusal is not a failed save, so a caller cannot
    // learn from the result whether the file was written.
    EXPECT_EQ(m_list.Save("C:\\LISTS\\THERE.ZSL"), 1);
    EXPECT_EQ(FileBytes("C:\\LISTS\\THERE.ZSL"), "old contents");
    ASSERT_EQ(m_desktop.MessageBoxes().size(), 1u);
    EXPECT_EQ(m_desktop.MessageBoxes()[0].text, "File already exists.\nDo you want to overwrite?");
    EXPECT_EQ(m_desktop.MessageBoxes()[0].caption, "Brisanta");
    EXPECT_EQ(m_desktop.MessageBoxes()[0].style, static_cast<UINT>(MB_YESNO));

    m_desktop.QueueMessageBoxAnswer(IDYES);
    EXPECT_EQ(m_list.Save("C:\\LISTS\\THERE.ZSL"), 1);
    EXPECT_EQ(FileBytes("C:\\LISTS\\THERE.ZSL"), "C:\\MUSIC\\A.WAV\r\n\r\n");
}

TEST_F(FilePlayListTest, SaveFailsWhereNoFileCanBeWritten)
{
    Fill({ "C:\\MUSIC\\A.WAV" });
    EXPECT_EQ(m_list.Save("C:\\NO\\SUCH\\DIR\\L.ZSL"), 0);
}

TEST_F(FilePlayListTest, LongListNamesAndExtensionsSave)
{
    Fill({ "C:\\MUSIC\\A.WAV" });
    // Only the second name lacks an extension, so only it gains .zsl. None of the three exists
    // beforehand, so no overwrite answer is queued.
    for (const char* name : { "C:\\LISTS\\TWENTYCHARACTERSLONG.ZSL", "C:\\LISTS\\ANAMEMUCHTOOLONGFORTHESAVER",
             "C:\\LISTS\\WAVES.LONGEXTENSION" }) {
        SCOPED_TRACE(name);
        ASSERT_EQ(m_list.Save(name), 1);
    }
    EXPECT_EQ(FileBytes("C:\\LISTS\\TWENTYCHARACTERSLONG.ZSL"), "C:\\MUSIC\\A.WAV\r\n\r\n");
    EXPECT_EQ(FileBytes("C:\\LISTS\\ANAMEMUCHTOOLONGFORTHESAVER.zsl"), "C:\\MUSIC\\A.WAV\r\n\r\n");
    EXPECT_EQ(FileBytes("C:\\LISTS\\WAVES.LONGEXTENSION"), "C:\\MUSIC\\A.WAV\r\n\r\n");
}

TEST_F(FilePlayListTest, ASaveThatFailsWhileWritingKeepsTheOldList)
{
    const std::string old = "C:\\MUSIC\\OLD.WAV\r\n\r\n";
    PutFile("C:\\LISTS\\KEPT.ZSL", old);
    Fill({ "C:\\MUSIC\\A.WAV", "C:\\MUSIC\\B.WAV", "C:\\MUSIC\\C.WAV" });
    BOOL saved = 1;
    {
        // Room for less than the new list, as on a full disk.
        const platform::testing::FileSizeLimit limit(old.size());
        // The old list is 20 bytes and the new one needs 50: three lines of 16 and the closing 2.
        // The write therefore fails partway. The limit ends with this block, before the results
        // are read.
        ASSERT_TRUE(limit.Set());
        m_desktop.QueueMessageBoxAnswer(IDYES);
        saved = m_list.Save("C:\\LISTS\\KEPT.ZSL");
    }
    EXPECT_EQ(saved, 0);
    EXPECT_EQ(FileBytes("C:\\LISTS\\KEPT.ZSL"), old);
    // KEPT.ZSL should be the only entry in LISTS; a temporary file left by the failed save would
    // make it two.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_desktop.DriveC() / "LISTS"), {}), 1)
        << "no part-written file is left beside it";
}

TEST_F(FilePlayListTest, ItemsTooLongForTheListFileAreLeftOut)
{
    Fill({ "C:\\MUSIC\\A.WAV" });
    // 153 characters, beyond the 143 a DOS path may have. The item goes in through InsertItem,
    // since no such file could be put on the disk by its DOS name.
    const std::string tooLong = "C:\\" + std::string(150, 'Q');
    m_list.InsertItem(tooLong.c_str(), "Q", "0");
    // Leaving an item out does not make the save fail: it answers 1 and shows up only in the
    // file's contents.
    ASSERT_EQ(m_list.Save("C:\\LISTS\\CUT.ZSL"), 1);
    EXPECT_EQ(FileBytes("C:\\LISTS\\CUT.ZSL"), "C:\\MUSIC\\A.WAV\r\n\r\n");
}

struct AskCase {
    bool midi;
    const char* listFile;
    const char* question;
};

class AskSaveTest : public FilePlayListTest, public ::testing::WithParamInterface<AskCase> { };

TEST_P(AskSaveTest, AsksWithTheCaptionAndTheListFilesName)
{
    const AskCase& c = GetParam();
    FakeEngine engine;
    MidiPlayList midi { &engine, HINSTANCE() };
    FilePlayList& list = c.midi ? static_cast<FilePlayList&>(midi) : m_list;
    ASSERT_TRUE(list.Init(m_panel));
    PutFile("C:\\MUSIC\\A.WAV", "RIFF");
    // An item and the modified flag are both needed, since AskSave asks nothing for an empty or
    // unchanged list.
    list.InsertItem("C:\\MUSIC\\A.WAV", "A.WAV", "0");
    list.SetListFileName(c.listFile);
    list.SetModified(TRUE);
    m_desktop.QueueMessageBoxAnswer(IDNO);
    list.AskSave();
    ASSERT_EQ(m_desktop.MessageBoxes().size(), 1u);
    EXPECT_EQ(m_desktop.MessageBoxes()[0].text, c.question);
    EXPECT_EQ(m_desktop.MessageBoxes()[0].caption, "Brisanta");
    EXPECT_EQ(m_desktop.MessageBoxes()[0].style, static_cast<UINT>(MB_ICONQUESTION | MB_YESNO));
    // No clears the flag as well, so the same changes are not asked about twice.
    EXPECT_FALSE(list.Modified());
    if (c.listFile) {
        EXPECT_EQ(FileBytes(c.listFile), "(missing)") << "No saves nothing";
    }
}

// Without a list file the question says "(Untitled)"; with one it gives the file's name without
// its folder.
INSTANTIATE_TEST_SUITE_P(Kinds, AskSaveTest,
    ::testing::Values(AskCase { false, nullptr, "Save changes to DAT  Playlist (Untitled)?" },
        AskCase { true, nullptr, "Save changes to MIDI Playlist (Untitled)?" },
        AskCase { false, "C:\\LISTS\\MINE.ZSL", "Save changes to DAT  Playlist MINE.ZSL?" }));

TEST_F(FilePlayListTest, AskSaveYesSavesToTheListFile)
{
    Fill({ "C:\\MUSIC\\A.WAV" });
    m_list.SetListFileName("C:\\LISTS\\MINE.ZSL");
    m_list.SetModified(TRUE);
    // One answer is enough: MINE.ZSL does not exist yet, so the save raises no overwrite question.
    m_desktop.QueueMessageBoxAnswer(IDYES);
    m_list.AskSave();
    EXPECT_EQ(FileBytes("C:\\LISTS\\MINE.ZSL"), "C:\\MUSIC\\A.WAV\r\n\r\n");
    EXPECT_FALSE(m_list.Modified());
}

TEST_F(FilePlayListTest, NothingIsAskedWithoutChangesOrForAnEmptyList)
{
    // The first call finds no changes, and the second finds changes but no items. That second call
    // also clears the flag.
    m_list.AskSave();
    m_list.SetModified(TRUE);
    m_list.AskSave();
    EXPECT_TRUE(m_desktop.MessageBoxes().empty());
    EXPECT_FALSE(m_list.Modified()) << "an empty list counts as unchanged";
}

TEST_F(FilePlayListTest, CloseAsksAndForgetsTheListFile)
{
    Fill({ "C:\\MUSIC\\A.WAV" });
    m_list.SetListFileName("C:\\LISTS\\MINE.ZSL");
    m_list.SetModified(TRUE);
    m_desktop.QueueMessageBoxAnswer(IDNO);
    m_list.Close();
    EXPECT_EQ(m_desktop.MessageBoxes().size(), 1u);
    // The name is forgotten even though the user answered No and nothing was saved.
    EXPECT_EQ(m_list.ListFileName(), nullptr);
}

TEST_F(FilePlayListTest, KindsTables)
{
    FakeEngine engine;
    MidiPlayList midi { &engine, HINSTANCE() };
    EXPECT_STREQ(m_list.FileFilter(), "Wave (*.wav)|*.wav|Voc (*.voc)|*.voc|All files (*.*)|*.*|");
    EXPECT_STREQ(midi.FileFilter(),
        "MIDI (*.mid)|*.mid|RIFF (*.rmi)|*.rmi|MIDI Kesmotron (*.ksm)|*.ksm|All files (*.*)|*.*|");
    EXPECT_STREQ(m_list.ListFilter(), "Sound Play List (*.zsl)|*.zsl|All files(*.*)|*.*|");
    EXPECT_STREQ(midi.ListFilter(), "MIDI Play List (*.zml)|*.zml|All files (*.*)|*.*|");
    EXPECT_EQ(m_list.IniSection(), 3);
    EXPECT_EQ(midi.IniSection(), 4);
    EXPECT_STREQ(m_list.NameColumnText(), "0");
    EXPECT_STREQ(m_list.Caption(), "DAT  Playlist");
    EXPECT_STREQ(midi.Caption(), "MIDI Playlist");
    EXPECT_EQ(m_list.CanAudition(), 1);
    // Succeeds even without a valid file handle, so this kind asks nothing of a header.
    EXPECT_EQ(m_list.ReadHeader(HFILE_ERROR), 1);
    std::string header;
    EXPECT_EQ(midi.WriteHeader(header), 1);
    // Nothing is added to the text, which fits saved lists that start directly with their first
    // path.
    EXPECT_EQ(header, "");

    // Each kind's Auto flag is its own; the callback stops that kind's engine.
    m_list.AutoCallback()(1);
    EXPECT_EQ(m_engine.stops, 1);
    EXPECT_TRUE(m_list.AutoAuditionState());
    EXPECT_FALSE(midi.AutoAuditionState());
    midi.AutoCallback()(1);
    EXPECT_EQ(engine.stops, 1);
    EXPECT_TRUE(midi.AutoAuditionState());
    m_list.AutoCallback()(0);
    midi.AutoCallback()(0);
    EXPECT_FALSE(m_list.AutoAuditionState());
}

} // namespace
