// The compiled resource table reader, and the resource calls over modules that hold such tables.

#include "platform/Resources.h"
#include "kernel/resources/ResourceTable.h"
#include "platform/testing/TestDesktop.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using platform::ResourceId;
using platform::ResourceTable;

namespace {

using Bytes = std::vector<uint8_t>;

// Three resources as the resource compiler lays them out.
const Bytes kTable = {
    // RT_DIALOG "ABOUT", 3 bytes
    0xFF, 0x05, 0x00, 'A', 'B', 'O', 'U', 'T', 0, 0x30, 0x10, 0x03, 0x00, 0x00, 0x00, 'x', 'y', 'z', //
    // type "SONG", number 7, 2 bytes
    'S', 'O', 'N', 'G', 0, 0xFF, 0x07, 0x00, 0x30, 0x10, 0x02, 0x00, 0x00, 0x00, 0x01, 0x02, //
    // RT_STRING block 2 (strings 16 to 31): 16 "Hi", 18 "Longer text"
    0xFF, 0x06, 0x00, 0xFF, 0x02, 0x00, 0x30, 0x10, 0x1D, 0x00, 0x00, 0x00, //
    0x02, 'H', 'i', 0x00, 0x0B, 'L', 'o', 'n', 'g', 'e', 'r', ' ', 't', 'e', 'x', 't', //
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, //
};

// Turns the pointer form that the resource calls take into an id. A pointer that FromPointer
// refuses becomes a default ResourceId here, so the checks for refusal call FromPointer
// themselves.
ResourceId Id(LPCSTR pointer)
{
    return ResourceId::FromPointer(pointer).value_or(ResourceId {});
}

TEST(ResourceIdTest, FromPointer)
{
    // MAKEINTRESOURCE puts the number in the pointer value itself, so there is no text behind this
    // pointer to read.
    EXPECT_EQ(Id(MAKEINTRESOURCE(5)).number, 5);
    EXPECT_EQ(Id("#123").number, 123);
    // Names are kept in upper case, which is what lets a later lookup ignore the case the caller
    // wrote.
    EXPECT_EQ(Id("about").text, "ABOUT");
    EXPECT_EQ(Id("#12x").text, "#12X"); // not a number, so a name
    // 70000 is above 65535, the most a 16-bit number holds, so the text stays a name, with its #
    // sign.
    EXPECT_EQ(Id("#70000").text, "#70000");
    EXPECT_FALSE(ResourceId::FromPointer(nullptr));
    EXPECT_FALSE(ResourceId::FromPointer(""));
}

TEST(ResourceTableTest, FindsByNumberOrNameIgnoringCase)
{
    const std::optional<ResourceTable> table = ResourceTable::Parse(kTable);
    ASSERT_TRUE(table);
    ASSERT_EQ(table->Entries().size(), 3u);
    const platform::ResourceEntry* dialog = table->Find(Id(RT_DIALOG), Id("About"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(std::string(dialog->data.begin(), dialog->data.end()), "xyz");
    // The data starts after 3 bytes of type (0xFF and a 16-bit number), 6 of "ABOUT" with its NUL,
    // 2 of flags and 4 of size: 3 + 6 + 2 + 4 = 15.
    EXPECT_EQ(dialog->dataOffset, 15u);
    // The flags are stored low byte first, so the bytes 0x30, 0x10 read as 0x1030.
    EXPECT_EQ(dialog->memoryFlags, 0x1030);
    const platform::ResourceEntry* song = table->Find(Id("song"), Id("#7"));
    ASSERT_NE(song, nullptr);
    EXPECT_EQ(song->data.size(), 2u);
    // Type and name must match in the same entry: number 7 exists, but under "SONG".
    EXPECT_EQ(table->Find(Id(RT_DIALOG), Id(MAKEINTRESOURCE(7))), nullptr);
    EXPECT_EQ(table->Find(Id(RT_MENU), Id("ABOUT")), nullptr);
}

// A string's block is id / 16 + 1 and its place in the block is id % 16. So 16 is the first string
// of block 2, 18 is the third, and 15 is the last of block 1. To reach 18 the reader has to step
// over the length byte and text of 16 and the lone zero length of 17.
TEST(ResourceTableTest, FindsStringsInTheirBlocks)
{
    const std::optional<ResourceTable> table = ResourceTable::Parse(kTable);
    ASSERT_TRUE(table);
    EXPECT_EQ(table->FindString(16), "Hi");
    EXPECT_EQ(table->FindString(18), "Longer text");
    EXPECT_FALSE(table->FindString(17)); // empty in its block
    EXPECT_FALSE(table->FindString(31));
    EXPECT_FALSE(table->FindString(15)); // block 1 is missing
}

TEST(ResourceTableTest, StringBlockCutShortIsNotRead)
{
    // String block 1 with 3 bytes of data: string 0 is empty, and string 1 claims 5 characters
    // where one is left. The entry's own size is right, so the table parses and the damage shows
    // when a string is asked for. String 2 would lie beyond the broken one, so it can't be reached
    // either.
    const Bytes table = { 0xFF, 0x06, 0x00, 0xFF, 0x01, 0x00, 0x30, 0x10, 0x03, 0x00, 0x00, 0x00, 0x00, 0x05, 'a' };
    const std::optional<ResourceTable> parsed = ResourceTable::Parse(table);
    ASSERT_TRUE(parsed);
    EXPECT_FALSE(parsed->FindString(1));
    EXPECT_FALSE(parsed->FindString(2));
}

TEST(ResourceTableTest, EmptyBytesAreAnEmptyTable)
{
    // No bytes give a table without entries, which differs from the empty optional that malformed
    // bytes give.
    const std::optional<ResourceTable> table = ResourceTable::Parse({});
    ASSERT_TRUE(table);
    EXPECT_TRUE(table->Entries().empty());
}

struct MalformedCase {
    const char* what;
    Bytes bytes;
};

class MalformedTableTest : public ::testing::TestWithParam<MalformedCase> { };

TEST_P(MalformedTableTest, IsRefused)
{
    EXPECT_FALSE(ResourceTable::Parse(GetParam().bytes)) << GetParam().what;
}

// A single bad entry refuses the whole table, even after a good one, as the last case shows. In
// the first case the size says 4 and 3 bytes follow. In the second, 12 bytes read plus a size of
// 0xFFFFFFFF would wrap to 11 in 32-bit arithmetic, so a plain sum compared with the length could
// let it through.
INSTANTIATE_TEST_SUITE_P(ResourceTables, MalformedTableTest,
    ::testing::Values(
        MalformedCase { "size past the end", { 0xFF, 5, 0, 0xFF, 1, 0, 0x30, 0x10, 4, 0, 0, 0, 1, 2, 3 } },
        MalformedCase { "huge size", { 0xFF, 5, 0, 0xFF, 1, 0, 0x30, 0x10, 0xFF, 0xFF, 0xFF, 0xFF } },
        MalformedCase { "type number cut short", { 0xFF, 5 } },
        MalformedCase { "size cut short", { 0xFF, 5, 0, 0xFF, 1, 0, 0x30, 0x10, 4, 0 } },
        MalformedCase { "name without its NUL", { 0xFF, 5, 0, 'A', 'B' } },
        MalformedCase { "empty name", { 0xFF, 5, 0, 0, 0x30, 0x10, 0, 0, 0, 0 } },
        MalformedCase { "good entry then a stray byte", { 0xFF, 5, 0, 0xFF, 1, 0, 0x30, 0x10, 0, 0, 0, 0, 0xFF } }));

class ResourceCallsTest : public ::testing::Test {
protected:
    // Must be declared before m_module, whose initializer calls it: members are built in the order
    // of declaration.
    platform::testing::TestDesktop m_desktop;
    HINSTANCE m_module = m_desktop.AddMemoryModule("RESTEST.DLL", kTable);
};

TEST_F(ResourceCallsTest, FindLoadLockAndFree)
{
    const HRSRC found = FindResource(m_module, "about", RT_DIALOG);
    ASSERT_TRUE(found);
    EXPECT_EQ(FindResource(m_module, "ABOUT", MAKEINTRESOURCE(5)), found); // the same resource, the same handle
    EXPECT_EQ(SizeofResource(m_module, found), 3u);

    const HGLOBAL loaded = LoadResource(m_module, found);
    ASSERT_TRUE(loaded);
    // The second load gives the same handle and counts, so it takes two calls of FreeResource
    // below to let the resource go.
    EXPECT_EQ(LoadResource(m_module, found), loaded); // loaded twice
    const void* bytes = LockResource(loaded);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(std::memcmp(bytes, "xyz", 3), 0);
    // This second lock gives the same address and also counts, which the three unlocks below rely
    // on.
    EXPECT_EQ(LockResource(loaded), bytes);
    // UnlockResource tells whether a lock remains, not whether it succeeded: two locks give TRUE,
    // then FALSE as the last one goes, and FALSE again with none left.
    EXPECT_TRUE(UnlockResource(loaded)); // one lock left
    EXPECT_FALSE(UnlockResource(loaded));
    EXPECT_FALSE(UnlockResource(loaded)); // nothing to unlock

    // FreeResource returns FALSE for success. The load count goes from 2 to 1 here and to 0 at the
    // next call; the third call fails, and so returns nonzero.
    EXPECT_EQ(FreeResource(loaded), FALSE);
    EXPECT_NE(LockResource(loaded), nullptr); // one load left
    EXPECT_TRUE(UnlockResource(loaded) == FALSE);
    EXPECT_EQ(FreeResource(loaded), FALSE);
    EXPECT_EQ(LockResource(loaded), nullptr); // gone
    EXPECT_NE(FreeResource(loaded), FALSE);
}

TEST_F(ResourceCallsTest, NamesAndTypesAsStringsOrNumbers)
{
    EXPECT_TRUE(FindResource(m_module, "#7", "Song"));
    EXPECT_TRUE(FindResource(m_module, MAKEINTRESOURCE(7), "SONG"));
    EXPECT_FALSE(FindResource(m_module, "#8", "SONG"));
    EXPECT_FALSE(FindResource(m_module, "ABOUT", RT_MENU));
    EXPECT_FALSE(FindResource(m_module, nullptr, RT_DIALOG));
    EXPECT_FALSE(FindResource(HINSTANCE(), "ABOUT", RT_DIALOG));
}

TEST_F(ResourceCallsTest, BadHandlesAreRefused)
{
    EXPECT_FALSE(LoadResource(m_module, HRSRC(0x7FFF)));
    EXPECT_EQ(SizeofResource(m_module, HRSRC(0x7FFF)), 0u);
    EXPECT_EQ(LockResource(HGLOBAL(0x7FFF)), nullptr);
    EXPECT_NE(FreeResource(HGLOBAL(0x7FFF)), FALSE);
    const HRSRC found = FindResource(m_module, "ABOUT", RT_DIALOG);
    // The second module holds the very same bytes, so only the owner of the handle can make the
    // load fail.
    const HINSTANCE other = m_desktop.AddMemoryModule("OTHER.DLL", kTable);
    EXPECT_FALSE(LoadResource(other, found)); // a handle of another module's table
}

// One call of LoadString: bufferSize counts the terminating NUL, while length, the expected return
// value, does not. For string 18 a buffer of 5 gives "Long" and 4.
struct LoadStringCase {
    UINT id;
    int bufferSize;
    int length;
    const char* text;
};

// Takes the parameter through WithParamInterface because ResourceCallsTest already derives from
// Test; TestWithParam would bring in a second Test base.
class LoadStringTest : public ResourceCallsTest, public ::testing::WithParamInterface<LoadStringCase> { };

TEST_P(LoadStringTest, CopiesAndTerminates)
{
    const LoadStringCase& c = GetParam();
    // Has to be longer than the largest bufferSize of the cases, 32, since the last check reads
    // the byte at that index.
    char buffer[40];
    // The filler makes a write past the stated size visible at the end of the test.
    std::memset(buffer, '#', sizeof(buffer));
    EXPECT_EQ(LoadString(m_module, c.id, buffer, c.bufferSize), c.length);
    // With a size of 0 there is no room even for a NUL, so the buffer holds only filler and can't
    // be compared as a string.
    if (c.bufferSize > 0) {
        EXPECT_STREQ(buffer, c.text);
    }
    EXPECT_EQ(buffer[c.bufferSize], '#'); // nothing written past the buffer
}

// Size 1 has room for the NUL alone. String 17 is empty in its block and string 1 has no block,
// yet both give the same result: length 0 and an empty string.
INSTANTIATE_TEST_SUITE_P(StringIds, LoadStringTest,
    ::testing::Values(LoadStringCase { 16, 32, 2, "Hi" }, LoadStringCase { 18, 32, 11, "Longer text" },
        LoadStringCase { 18, 5, 4, "Long" }, LoadStringCase { 18, 1, 0, "" }, LoadStringCase { 18, 0, 0, "" },
        LoadStringCase { 17, 32, 0, "" }, LoadStringCase { 1, 32, 0, "" }));

TEST(ResourceCallsMalformedTest, MalformedTableGivesNothing)
{
    platform::testing::TestDesktop desktop;
    // The entry stops after one of the four bytes of its size, so the table can't be parsed. The
    // module is added all the same, and the calls on it find nothing.
    const HINSTANCE module
        = desktop.AddMemoryModule("BROKEN.DLL", { 0xFF, 0x06, 0x00, 0xFF, 0x02, 0x00, 0x30, 0x10, 0x40 });
    // Starts as "x" so that the empty string at the end proves LoadString wrote a NUL although it
    // found nothing.
    char buffer[8] = "x";
    EXPECT_FALSE(FindResource(module, MAKEINTRESOURCE(2), RT_STRING));
    EXPECT_EQ(LoadString(module, 16, buffer, sizeof(buffer)), 0);
    EXPECT_STREQ(buffer, "");
}

} // namespace
