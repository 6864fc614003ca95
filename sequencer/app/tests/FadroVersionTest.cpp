/*
 * Checks the version gate twice over: a table of bare version pairs goes straight to
 * FadroVersionAcceptable, then two modules are loaded and their versions read with ModuleVersion.
 * The engine module stands for one without a version, whose fallback of 1.0 the gate must refuse.
 */
#include "sequencer/app/FadroVersion.h"

#include "controls/Fadro.h"
#include "platform/Tasks.h"
#include "platform/testing/TestDesktop.h"

#include <gtest/gtest.h>

namespace {

struct VersionCase {
    uint16_t major;
    uint16_t minor;
    bool acceptable;
};

class FadroVersionTableTest : public ::testing::TestWithParam<VersionCase> { };

TEST_P(FadroVersionTableTest, NeedsOnePointTwelve)
{
    EXPECT_EQ(FadroVersionAcceptable({ GetParam().major, GetParam().minor }), GetParam().acceptable);
}

INSTANTIATE_TEST_SUITE_P(Versions, FadroVersionTableTest,
    ::testing::Values(VersionCase { 1, 12, true }, VersionCase { 1, 16, true }, VersionCase { 2, 0, true },
        VersionCase { 1, 11, false }, VersionCase { 0, 99, false }, VersionCase { 1, 0, false }));

TEST(FadroVersionTest, TheLibraryCarriesItsVersionAndAModuleWithoutOneCountsAsOnePointZero)
{
    platform::testing::TestDesktop desktop;
    const HINSTANCE fadro = LoadLibrary(kFadroModule);
    ASSERT_GE(fadro.value, 32);
    const LibraryVersion version = ModuleVersion(fadro);
    EXPECT_EQ(version.major, 1);
    EXPECT_EQ(version.minor, 16);
    FreeLibrary(fadro);

    const HINSTANCE engine = LoadLibrary("KESMOENG");
    ASSERT_GE(engine.value, 32);
    const LibraryVersion none = ModuleVersion(engine);
    EXPECT_EQ(none.major, 1);
    EXPECT_EQ(none.minor, 0);
    EXPECT_FALSE(FadroVersionAcceptable(none));
    FreeLibrary(engine);
}

} // namespace
