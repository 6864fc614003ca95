// File names beyond ASCII: the host keeps them in UTF-8, the programs in the ANSI set. Each name of
// the table is listed, opened, created, replaced, deleted, made the current folder and given on a
// command line as a program sees it; a name ANSI cannot spell shows a '?' and cannot be opened.

#include "platform/Controls.h"
#include "platform/Drives.h"
#include "platform/Files.h"
#include "platform/FindFiles.h"
#include "platform/Launcher.h"
#include "platform/Profile.h"
#include "platform/Styles.h"
#include "platform/Windows.h"
#include "platform/testing/TestDesktop.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using ::testing::UnorderedElementsAreArray;

namespace {

// Runs a table of file names through the file, profile, folder, command line and listing calls,
// and compares what lies on the host's disk with what a program gets. The tests reach one folder
// by two routes: as a host path under the desktop's drive C, and as C:\NAMES. HostNamesTest takes
// each row of the table, while SpelledNameTest takes only the leading rows that have a typed name.
// The last two tests make their own desktop, one to list the whole table at once and one for an
// argument typed in UTF-8.
struct NameCase {
    const char* what;
    const char* host; // the name on the disk, in UTF-8 but for the invalid case
    const char* shown; // how the programs list it, in ANSI
    const char* typed; // the name typed in another case, in ANSI; null when it cannot be opened by name
};

void PrintTo(const NameCase& c, std::ostream* out)
{
    *out << c.what;
}

// SpelledNameTest builds strings from typed, which must not be null, so this count has to cover
// only rows that have one. A new name that ANSI can spell goes before the CJK row and raises the
// count.
constexpr size_t kSpelledNames = 4; // the first ones, which the programs can spell
// In the second row the capital U with diaeresis is the two bytes C3 9C on the disk, the single
// byte DC in a listing and FC when typed in lower case. Sharp s has no capital in the ANSI set, so
// its DF is the same in shown and typed.
const NameCase kNames[] = {
    { "ASCII", "Song.mid", "Song.mid", "SONG.MID" },
    { "U and i with diaereses", "\xC3\x9Cn\xC3\xAF.mid", "\xDCn\xEF.mid", "\xFCn\xCF.MID" },
    { "e acute and sharp s", "Caf\xC3\xA9\xC3\x9F.mid", "Caf\xE9\xDF.mid", "CAF\xC9\xDF.MID" },
    { "oe ligature and euro sign", "\xC5\x93uvre\xE2\x82\xAC.mid", "\x9Cuvre\x80.mid", "\x8CUVRE\x80.MID" },
    { "a CJK letter", "\xE6\x9B\xB2.mid", "?.mid", nullptr },
    { "bytes that are not UTF-8", "Gr\xFCn.mid", "Gr?n.mid", nullptr },
};

class HostNamesTest : public ::testing::TestWithParam<NameCase> {
protected:
    // By the time this body runs m_folder is set, and it could be set only after m_desktop, which
    // is declared first and supplies drive C.
    HostNamesTest() { fs::create_directories(m_folder); }

    void PutOnDisk(const NameCase& c, const std::string& content) const
    {
        // The stream is a temporary, closed at the end of the statement, so the content is on the
        // disk before the test opens the file. Binary mode keeps line ends as given.
        std::ofstream(m_folder / c.host, std::ios::binary) << content;
    }

    static std::string InFolder(const char* name) { return std::string("C:\\NAMES\\") + name; }

    platform::testing::TestDesktop m_desktop;
    const fs::path m_folder { m_desktop.DriveC() / "NAMES" };
};

TEST_P(HostNamesTest, OpensByItsNameInAnyCaseOrNotAtAll)
{
    const NameCase& c = GetParam();
    PutOnDisk(c, "tune");
    // A name that cannot be typed is tried as it is listed, '?' included, and opening it has to
    // fail.
    const char* name = c.typed ? c.typed : c.shown;
    HFILE file = _lopen(InFolder(name).c_str(), OF_READ);
    if (!c.typed) {
        EXPECT_EQ(file, HFILE_ERROR);
        return;
    }
    ASSERT_NE(file, HFILE_ERROR);
    // Zeroed and longer than the four bytes read, so the text is terminated for the comparison.
    char bytes[8] = {};
    EXPECT_EQ(_lread(file, bytes, sizeof bytes), 4u);
    EXPECT_STREQ(bytes, "tune");
    EXPECT_EQ(_lclose(file), 0);
}

// A class of its own lets these tests be instantiated with fewer rows than the base.
class SpelledNameTest : public HostNamesTest { };

TEST_P(SpelledNameTest, ACreatedFileHasItsNameOnTheDiskAndIsDeletedByIt)
{
    const NameCase& c = GetParam();
    HFILE file = _lcreat(InFolder(c.shown).c_str(), 0);
    ASSERT_NE(file, HFILE_ERROR);
    EXPECT_EQ(_lclose(file), 0);
    EXPECT_TRUE(fs::exists(m_folder / c.host));
    // One entry in the folder means the name was not also written under a second spelling.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_folder), fs::directory_iterator()), 1);

    OFSTRUCT info {};
    EXPECT_EQ(OpenFile(InFolder(c.typed).c_str(), &info, OF_DELETE), 1);
    EXPECT_FALSE(fs::exists(m_folder / c.host));
}

TEST_P(SpelledNameTest, AFileWrittenWholeReplacesTheOneOfItsName)
{
    const NameCase& c = GetParam();
    PutOnDisk(c, "[Old]\r\nKey=1\r\n");
    // The file is written by its typed name and read back by its shown one, so both spellings have
    // to lead to the file already on the disk.
    ASSERT_TRUE(WritePrivateProfileString("Old", "Key", "2", InFolder(c.typed).c_str()));
    char value[8] = {};
    GetPrivateProfileString("Old", "Key", "", value, sizeof value, InFolder(c.shown).c_str());
    EXPECT_STREQ(value, "2");
    EXPECT_EQ(std::distance(fs::directory_iterator(m_folder), fs::directory_iterator()), 1) << "no second file";
}

TEST_P(HostNamesTest, AFolderOfTheNameBecomesTheCurrentOne)
{
    const NameCase& c = GetParam();
    fs::create_directories(m_folder / c.host);
    char dos[platform::kMaxDosPath + 1] = {};
    // The conversion succeeds even for a name ANSI cannot spell and gives the form with '?'; only
    // making that folder current fails.
    ASSERT_TRUE(platform::HostPathToDos(m_folder / c.host, dos, sizeof dos));
    EXPECT_EQ(std::string(dos), InFolder(c.shown));
    if (!c.typed) {
        EXPECT_FALSE(platform::SetCurrentDosDirectory(dos));
        return;
    }
    ASSERT_TRUE(platform::SetCurrentDosDirectory(InFolder(c.typed).c_str()));
    char current[platform::kMaxDosPath + 1] = {};
    platform::GetCurrentDosDirectory(current, sizeof current);
    // The current folder keeps the case it was given in: C:\NAMES\SONG.MID here, though the disk
    // has Song.mid.
    EXPECT_EQ(std::string(current), InFolder(c.typed));
    // A bare name, so the file lands in the right host folder only if the current folder is used
    // to resolve it.
    HFILE file = _lcreat("inside.txt", 0);
    ASSERT_NE(file, HFILE_ERROR);
    EXPECT_EQ(_lclose(file), 0);
    EXPECT_TRUE(fs::exists(m_folder / c.host / "inside.txt"));
}

TEST_P(HostNamesTest, TheCommandLineNamesTheFileAsTheProgramsSpellIt)
{
    const NameCase& c = GetParam();
    PutOnDisk(c, "tune");
    std::string hostPath = (m_folder / c.host).string();
    // argv takes pointers to writable characters, hence the array here and data() below. This name
    // does not show up in the result, which starts with the KESMO passed in.
    char program[] = "kesmo";
    char* argv[] = { program, hostPath.data() };
    EXPECT_EQ(platform::LaunchCommandLine("KESMO", 2, argv), "KESMO " + InFolder(c.shown));
}

INSTANTIATE_TEST_SUITE_P(Names, HostNamesTest, ::testing::ValuesIn(kNames));
INSTANTIATE_TEST_SUITE_P(Names, SpelledNameTest, ::testing::ValuesIn(kNames, kNames + kSpelledNames));

TEST(HostNames, ListingsShowEachNameInAnsi)
{
    platform::testing::TestDesktop desktop;
    const fs::path folder = desktop.DriveC() / "NAMES";
    fs::create_directories(folder);
    std::vector<std::string> shown;
    for (const NameCase& c : kNames) {
        std::ofstream(folder / c.host) << "x";
        shown.emplace_back(c.shown);
    }
    HWND list = CreateWindow(
        "LISTBOX", "", WS_POPUP | LBS_HASSTRINGS, 0, 0, 100, 100, HWND {}, HMENU {}, HINSTANCE(), nullptr);
    // The pattern is in capitals and the files end in .mid, so the match has to ignore case. A
    // negative answer would mean that the listing failed.
    ASSERT_GE(SendMessage(list, LB_DIR, 0, reinterpret_cast<LPARAM>("C:\\NAMES\\*.MID")), 0);
    std::vector<std::string> listed;
    for (LRESULT i = 0; i < SendMessage(list, LB_GETCOUNT, 0, 0); ++i) {
        char text[64] = {};
        SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        listed.emplace_back(text);
    }
    // The order in which a host folder yields its entries is not fixed, so only the set of names
    // is compared.
    EXPECT_THAT(listed, UnorderedElementsAreArray(shown));
    DestroyWindow(list);

    // The run time's search gives 8.3 names in capitals; one with a '?' is no DOS name.
    std::vector<std::string> found;
    find_t entry {};
    // Both search calls return 0 for as long as they have found an entry.
    for (unsigned r = _dos_findfirst("C:\\NAMES\\*.mid", _A_NORMAL, &entry); r == 0; r = _dos_findnext(&entry))
        found.emplace_back(entry.name);
    EXPECT_THAT(
        found, UnorderedElementsAreArray({ "SONG.MID", "\xDCN\xCF.MID", "CAF\xC9\xDF.MID", "\x8CUVRE\x80.MID" }));
}

TEST(HostNames, AnArgumentTypedInUtf8ReachesTheProgramInAnsi)
{
    platform::testing::TestDesktop desktop;
    char program[] = "kesmo";
    // No such file is put on the disk, so the conversion has to work from the argument's own
    // bytes.
    char typed[] = "C:\\MUSIC\\\xC3\x9Cn\xC3\xAF.mid";
    char* argv[] = { program, typed };
    EXPECT_EQ(platform::LaunchCommandLine("KESMO", 2, argv), "KESMO C:\\MUSIC\\\xDCn\xEF.mid");
}

} // namespace
