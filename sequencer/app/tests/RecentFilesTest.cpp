/*
 * Checks the list of recently used files and the menu text made from its entries. Each list case
 * writes its starting names to the settings, loads a list from them, adds one name, and compares
 * the result both in memory and in a second list loaded afresh. The menu text is tested without a
 * list, through a static formatter that fills a fixed buffer.
 */
#include "CoreTest.h"

#include "sequencer/app/RecentFiles.h"

#include "sequencer/core/SettingsStore.h"

#include <array>
#include <cstring>
#include <string>

namespace {

using Names = std::array<std::string, kRecentCount>;

struct RecentCase {
    const char* name;
    Names before;
    const char* added;
    Names after;
};

class RecentFilesTest : public CoreTest, public ::testing::WithParamInterface<RecentCase> { };

Names Entries(const RecentFiles& recent)
{
    Names names;
    for (int i = 0; i < kRecentCount; ++i)
        names[i] = recent.Entry(i);
    return names;
}

TEST_P(RecentFilesTest, AddMovesTheNameToTheTop)
{
    const RecentCase& c = GetParam();
    for (int i = 0; i < kRecentCount; ++i)
        WriteSettingString(CFG_FILE1 + i, c.before[i].c_str());
    RecentFiles recent { HWND() };
    recent.Load();
    recent.Add(c.added);
    EXPECT_EQ(Entries(recent), c.after);
    // A second object shares nothing with the first but the settings, so it sees the new order
    // only if Add has stored it.
    RecentFiles reread { HWND() };
    reread.Load();
    EXPECT_EQ(Entries(reread), c.after) << "every change is written at once";
}

// A known name moves up without a duplicate, and a new one pushes the last name out: A B C D plus
// E gives E A B C. Case is ignored in the comparison, but the new spelling replaces the old one. A
// command-line switch leaves the list alone.
INSTANTIATE_TEST_SUITE_P(Cases, RecentFilesTest,
    ::testing::Values(RecentCase { "AlreadySecond", { "A", "B", "C", "D" }, "B", { "B", "A", "C", "D" } },
        RecentCase { "Absent", { "A", "B", "C", "D" }, "E", { "E", "A", "B", "C" } },
        RecentCase { "CaseIgnored", { "C:\\A.MID", "B", "", "" }, "c:\\a.mid", { "c:\\a.mid", "B", "", "" } },
        RecentCase { "AlreadyFirst", { "A", "B", "", "" }, "A", { "A", "B", "", "" } },
        RecentCase { "Switch", { "A", "B", "", "" }, "/Slave:12", { "A", "B", "", "" } }),
    [](const auto& info) { return info.param.name; });

TEST(RecentFilesMenuText, DoublesAmpersandsAndStaysBounded)
{
    char text[kRecentItemSize];
    RecentFiles::FormatItem(0, "C:\\R&B.MID", text);
    EXPECT_STREQ(text, "&1 C:\\R&&B.MID");
    RecentFiles::FormatItem(3, "", text);
    EXPECT_STREQ(text, "&4 ");
    // Entry 1 starts with "&2 ", three characters, and each ampersand of the name adds two. The
    // length is therefore odd as long as the text is cut between pairs; an even length would mean
    // half a pair at the end.
    const std::string ampersands(143, '&');
    RecentFiles::FormatItem(1, ampersands.c_str(), text);
    EXPECT_LT(std::strlen(text), kRecentItemSize);
    EXPECT_EQ(std::strlen(text) % 2, 1u) << "an ampersand is never cut from its double";
}

} // namespace
