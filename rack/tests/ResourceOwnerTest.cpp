// The rack programs' resource cache and the sequencer's resource list.

#include "RackTestSupport.h"
#include "platform/Bitmaps.h"
#include "platform/Text.h"
#include "platform/testing/TestDesktop.h"
#include "rack/ResourceCache.h"
#include "rack/ResourceList.h"

#include <gtest/gtest.h>

#include <memory>

using namespace rack::testing;

namespace {

// Uses EXPECT rather than ASSERT because an ASSERT can return only from a void function. A failed
// query is therefore recorded and the test goes on.
LOGFONT FontOf(HFONT font)
{
    LOGFONT description;
    EXPECT_TRUE(GetObject(font, sizeof description, &description));
    return description;
}

// The desktop is declared before the module so that it exists when the module is loaded.
class ResourceOwnerTest : public ::testing::Test {
protected:
    platform::testing::TestDesktop m_desktop;
    HINSTANCE m_module = LoadRackTestModule();
};

// `pixels` chooses the unit of `size`: TRUE for pixels, FALSE for points. `height` is negative
// because a negative lfHeight asks for a character height instead of a cell height.
struct CacheFontCase {
    int size;
    BOOL pixels;
    int height;
};

class CacheFontTest : public ResourceOwnerTest, public ::testing::WithParamInterface<CacheFontCase> { };

TEST_P(CacheFontTest, HeightFromTheSize)
{
    ResourceCache cache(m_module);
    HFONT font = cache.AddFont(GetParam().size, "Helv", GetParam().pixels);
    ASSERT_TRUE(font);
    LOGFONT description = FontOf(font);
    EXPECT_EQ(description.lfHeight, GetParam().height);
    EXPECT_EQ(description.lfWeight, FW_NORMAL);
    EXPECT_EQ(description.lfCharSet, ANSI_CHARSET);
    EXPECT_STREQ(description.lfFaceName, "Helv");
    EXPECT_EQ(cache.ItemCount(), 1u);
}

// Sizes below 9 are raised to 9 in either unit, then points become pixels at 96 per inch. So 8
// points count as 9 and give 9 * 96 / 72 = 12, 10 points give 13.3 and so 13, and 8 pixels give 9.
INSTANTIATE_TEST_SUITE_P(Heights, CacheFontTest,
    ::testing::Values(CacheFontCase { 8, FALSE, -12 }, CacheFontCase { 9, FALSE, -12 },
        CacheFontCase { 10, FALSE, -13 }, CacheFontCase { 8, TRUE, -9 }, CacheFontCase { 14, TRUE, -14 }));

struct ListFontCase {
    int style;
    int weight;
    BYTE italic;
};

class ListFontTest : public ResourceOwnerTest, public ::testing::WithParamInterface<ListFontCase> { };

TEST_P(ListFontTest, StyleGivesWeightAndSlant)
{
    ResourceList list;
    HFONT font = list.AddFont(8, "Helv", GetParam().style, FF_SWISS);
    ASSERT_TRUE(font);
    LOGFONT description = FontOf(font);
    // 8 * 96 / 72 is 10.67, which rounds to 11.
    EXPECT_EQ(description.lfHeight, -11) << "no 9-point rounding in the sequencer's list";
    EXPECT_EQ(description.lfWeight, GetParam().weight);
    EXPECT_EQ(description.lfItalic, GetParam().italic);
    EXPECT_EQ(description.lfPitchAndFamily, FF_SWISS);
    EXPECT_EQ(description.lfCharSet, ANSI_CHARSET);
}

// The style is a set of bits: 1 makes the font bold and 2 italic, so 3 gives both and 0 neither.
INSTANTIATE_TEST_SUITE_P(Styles, ListFontTest,
    ::testing::Values(ListFontCase { 0, FW_NORMAL, 0 }, ListFontCase { 1, FW_BOLD, 0 },
        ListFontCase { 2, FW_NORMAL, 1 }, ListFontCase { 3, FW_BOLD, 1 }));

TEST_F(ResourceOwnerTest, AMissingLibraryGivesFileNotFoundAndKeepsNothing)
{
    ResourceCache cache(m_module);
    // The loader's error code is passed on unchanged; 2 means file not found. The failed handle
    // must not be kept, or the cache would later try to free it.
    EXPECT_EQ(cache.AddLibrary("NOSUCHLIB.DLL"), HINSTANCE(2));
    EXPECT_EQ(cache.ItemCount(), 0u);
}

TEST_F(ResourceOwnerTest, DeletingTheListUnloadsItsLibraries)
{
    // Held by pointer so that the list can be destroyed in the middle of the test and the module
    // looked up afterwards.
    auto list = std::make_unique<ResourceList>();
    HINSTANCE library = list->AddLibrary("RACKBARE");
    // Values from 32 up are module handles; lower ones are error codes.
    ASSERT_GE(library.value, 32);
    EXPECT_EQ(list->ItemCount(), 1u);
    EXPECT_TRUE(GetModuleHandle("RACKBARE"));
    list.reset();
    EXPECT_FALSE(GetModuleHandle("RACKBARE"));
}

TEST_F(ResourceOwnerTest, BitmapsComeFromTheOwnersInstance)
{
    ResourceCache cache(m_module);
    HBITMAP bitmap = cache.AddBitmap("BRABOUT");
    ASSERT_TRUE(bitmap);
    BITMAP size;
    GetObject(bitmap, sizeof size, &size);
    EXPECT_EQ(size.bmWidth, 320);
    EXPECT_EQ(size.bmHeight, 200);
    EXPECT_FALSE(cache.AddBitmap("NOSUCH"));
    // The failed load just before added nothing, so the count covers the first bitmap alone.
    EXPECT_EQ(cache.ItemCount(), 1u);
}

TEST(ListableTest, EveryItemAnswersAsOneKind)
{
    Listable a, b;
    EXPECT_EQ(a.IsA(), 256u);
    EXPECT_STREQ(a.NameOf(), "Listable");
    // Two separate items compare equal here, so they must also share a hash value; a constant 0
    // ensures that.
    EXPECT_EQ(a.HashValue(), 0u);
    EXPECT_TRUE(a.IsEqual(b));
}

} // namespace
