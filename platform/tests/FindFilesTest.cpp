// The run time's directory search: DOS patterns, 8.3 names only, folders on request, the end.

#include "platform/FindFiles.h"
#include "platform/testing/TestDesktop.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

using namespace platform::testing;

namespace {

// Collects names until a call returns something other than 0, so no match and a missing folder
// both give an empty list. The find_t carries the search from one call to the next and must be the
// same object throughout.
std::vector<std::string> Search(const char* pattern, unsigned attributes = _A_NORMAL)
{
    std::vector<std::string> names;
    find_t found {};
    for (unsigned r = _dos_findfirst(pattern, attributes, &found); r == 0; r = _dos_findnext(&found))
        names.push_back(found.name);
    return names;
}

TEST(FindFiles, MatchesDosPatternsOverEightThreeNames)
{
    TestDesktop desktop;
    std::filesystem::path folder = desktop.DriveC() / "SAVERS";
    std::filesystem::create_directory(folder);
    // "longername" has ten letters and "two.dots.scr" two dots, so neither is an 8.3 name and
    // neither may turn up.
    for (const char* name : { "stars.scr", "MAZE.SCR", "notes.txt", "README", "longername.scr", "two.dots.scr" })
        std::ofstream(folder / name) << "x";
    std::filesystem::create_directory(folder / "SUB.SCR");
    EXPECT_EQ(Search("C:\\SAVERS\\*.scr"), (std::vector<std::string> { "MAZE.SCR", "STARS.SCR" }));
    EXPECT_EQ(Search("C:\\SAVERS\\*.SCR", _A_SUBDIR), (std::vector<std::string> { "MAZE.SCR", "STARS.SCR", "SUB.SCR" }));
    EXPECT_EQ(Search("C:\\SAVERS\\?AZE.*"), std::vector<std::string> { "MAZE.SCR" });
    // MAZE.SCR, STARS.SCR, NOTES.TXT and README; the folder SUB.SCR is left out without _A_SUBDIR.
    EXPECT_EQ(Search("C:\\SAVERS\\*.*").size(), 4u); // README too
    EXPECT_TRUE(Search("C:\\SAVERS\\*.WAV").empty());
    EXPECT_TRUE(Search("C:\\NOWHERE\\*.*").empty());
    find_t found {};
    EXPECT_EQ(_dos_findfirst("C:\\SAVERS\\MAZE.SCR", _A_NORMAL, &found), 0u);
    EXPECT_EQ(found.size, 1);
    // Running out of matches is error 18, while a first search that matches nothing is error 2.
    EXPECT_EQ(_dos_findnext(&found), 18u);
    EXPECT_EQ(_dos_findfirst("C:\\SAVERS\\*.WAV", _A_NORMAL, &found), 2u);
}

} // namespace
