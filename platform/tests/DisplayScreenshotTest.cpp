// The screen as a PNG file, and when the display shows a window.

#include "display/DisplaySession.h"
#include "gdi/DisplayDC.h"
#include "gdi/PngFile.h"
#include "platform/Display.h"
#include "platform/testing/TestDesktop.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Draws a red block on the screen, saves it as a PNG and reads the file back, so a mismatch can
// come from either the writer or the reader.
TEST(DisplayScreenshotTest, TheScreenshotHoldsTheScreensPixels)
{
    platform::testing::TestDesktop desktop;
    platform::gdi::Framebuffer& screen = platform::gdi::Screen();
    HDC dc = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    // FillRect leaves out the right and bottom edges, so red covers x 10 to 29 and y 20 to 39.
    // Hence (10, 20) is red while (30, 40) still shows the desktop.
    const RECT r { 10, 20, 30, 40 };
    FillRect(dc, &r, red);
    const std::string path = (desktop.DriveC() / "shot.png").string();
    ASSERT_TRUE(platform::SaveScreenshot(path.c_str()));
    std::string error;
    const auto picture = platform::gdi::ReadPng(path, error);
    ASSERT_TRUE(picture) << error;
    ASSERT_EQ(picture->Width(), screen.Width());
    ASSERT_EQ(picture->Height(), screen.Height());
    // A sample of every seventh pixel each way. The sizes were asserted equal first, so the same
    // coordinates are valid in both images.
    for (int y = 0; y < screen.Height(); y += 7)
        for (int x = 0; x < screen.Width(); x += 7)
            ASSERT_EQ(picture->At(x, y), screen.At(x, y)) << x << "," << y;
    EXPECT_EQ(picture->At(10, 20), RGB(255, 0, 0));
    EXPECT_EQ(picture->At(30, 40), RGB(0, 128, 128)) << "the desktop colour around it";
    DeleteObject(red);
    DeleteDC(dc);
}

TEST(DisplayScreenshotTest, AnUnwritablePathIsReported)
{
    platform::testing::TestDesktop desktop;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(platform::SaveScreenshot("/nonexistent-folder/shot.png"));
    // Reading the captured text also ends the capture, so it holds only what SaveScreenshot wrote.
    EXPECT_NE(testing::internal::GetCapturedStderr().find("screenshot"), std::string::npos);
    std::string error;
    EXPECT_FALSE(platform::gdi::ReadPng("/nonexistent-folder/shot.png", error));
    EXPECT_FALSE(error.empty());
}

TEST(DisplayScreenshotTest, HeadlessWhenAskedOrWithoutADisplay)
{
    const char* saved = std::getenv("QOR_HEADLESS");
    // Copied before setenv, which may invalidate the pointer from getenv; afterwards `saved` only
    // tells set from unset.
    const std::string keep = saved ? saved : "";
    setenv("QOR_HEADLESS", "1", 1);
    EXPECT_FALSE(platform::display::DisplaySession::DisplayAvailable());
    if (saved)
        setenv("QOR_HEADLESS", keep.c_str(), 1);
    else
        unsetenv("QOR_HEADLESS");
}

} // namespace
