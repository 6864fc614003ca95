/*
 * Compiles BITMAP, ICON and CURSOR statements against small image files written to a scratch
 * directory. The two helpers build those files: InfoHeaderImage makes the 44-byte image and
 * OneImageFile puts an icon or cursor directory in front of it. An icon or cursor becomes two
 * resources, the numbered image followed by a named group that refers to it, and the tests compare
 * both byte for byte.
 */
#include "ScriptTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

namespace {

using rescomp::test::Bytes;
using rescomp::test::Compile;
using rescomp::test::CompileError;
using rescomp::test::ScratchDir;

// A 40-byte BITMAPINFOHEADER for a 2x2 image (height doubled for icons) and 4 bytes of pixels.
Bytes InfoHeaderImage(uint16_t planes, uint16_t bitCount)
{
    // Only the first 16 bytes of the header are given; the rest stay zero in the image below. The
    // arguments are cut to their low byte, so they must be under 256.
    const uint8_t header[] = { 40, 0, 0, 0, 2, 0, 0, 0, 4, 0, 0, 0, static_cast<uint8_t>(planes), 0,
        static_cast<uint8_t>(bitCount), 0 };
    const uint8_t pixels[] = { 0xA1, 0xA2, 0xA3, 0xA4 };
    // Filled in place: GCC 12 misreads a vector grown from an initializer list as read out of bounds.
    Bytes image(44, 0);
    std::copy(std::begin(header), std::end(header), image.begin());
    std::copy(std::begin(pixels), std::end(pixels), image.begin() + 40);
    return image;
}

// A one-image .ico or .cur file: the directory, then the image at offset 22.
Bytes OneImageFile(uint16_t type, uint16_t fieldA, uint16_t fieldB, const Bytes& image)
{
    // A 6-byte header and one 16-byte entry, which is why the image starts at 22. fieldA and
    // fieldB are planes and bit count in an icon (type 1), but the hot spot's x and y in a cursor
    // (type 2). The image size is cut to one byte, so images must stay under 256 bytes.
    const uint8_t directory[] = { 0, 0, static_cast<uint8_t>(type), 0, 1, 0, // header
        2, 2, 16, 0, static_cast<uint8_t>(fieldA), 0, static_cast<uint8_t>(fieldB), 0, //
        static_cast<uint8_t>(image.size()), 0, 0, 0, 22, 0, 0, 0 };
    Bytes file(sizeof directory + image.size());
    std::copy(std::begin(directory), std::end(directory), file.begin());
    std::copy(image.begin(), image.end(), file.begin() + sizeof directory);
    return file;
}

TEST(ImageResourcesTest, BitmapLosesItsFileHeader)
{
    ScratchDir dir;
    // The 14-byte file header has only its "BM" mark set. It is dropped from the resource, leaving
    // the 44 bytes of the image.
    Bytes file = { 'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 };
    const Bytes info = InfoHeaderImage(1, 8);
    file.insert(file.end(), info.begin(), info.end());
    dir.Write("art/knob.bmp", file);
    const Bytes res = Compile("KNOB BITMAP \"art/knob.bmp\"", dir.Path() / "app.rc");
    Bytes expected = { 0xFF, 0x02, 0x00, 'K', 'N', 'O', 'B', 0, 0x30, 0x10, 44, 0, 0, 0 };
    expected.insert(expected.end(), info.begin(), info.end());
    EXPECT_EQ(res, expected);
}

TEST(ImageResourcesTest, IconBecomesImageAndGroup)
{
    ScratchDir dir;
    const Bytes image = InfoHeaderImage(1, 4);
    dir.Write("app.ico", OneImageFile(1, 0, 0, image)); // planes and bit count left 0 in the directory
    const Bytes res = Compile("AppIcon ICON \"app.ico\"", dir.Path() / "app.rc");
    // The image comes first, as type 3 with number 1; the script's name goes to the group.
    Bytes expected = { 0xFF, 0x03, 0x00, 0xFF, 0x01, 0x00, 0x10, 0x10, 44, 0, 0, 0 };
    expected.insert(expected.end(), image.begin(), image.end());
    // The group's 20 bytes are a 6-byte header and one 14-byte entry, which ends in the image's
    // number as a word where the file had a dword offset. The 1 plane and 4 bits can only come
    // from the image, as the directory holds 0 for both.
    const Bytes group = {
        0xFF, 0x0E, 0x00, 'A', 'P', 'P', 'I', 'C', 'O', 'N', 0, 0x30, 0x10, 20, 0, 0, 0, //
        0, 0, 1, 0, 1, 0, // an icon group of one
        2, 2, 16, 0, 1, 0, 4, 0, 44, 0, 0, 0, 1, 0, // 2x2, 16 colours, 1 plane, 4 bits, 44 bytes, icon 1
    };
    expected.insert(expected.end(), group.begin(), group.end());
    EXPECT_EQ(res, expected);
}

TEST(ImageResourcesTest, CursorKeepsItsHotSpotAndDoublesItsHeight)
{
    ScratchDir dir;
    const Bytes image = InfoHeaderImage(1, 1);
    dir.Write("hand.cur", OneImageFile(2, 1, 0, image)); // hot spot (1, 0)
    const Bytes res = Compile("HAND CURSOR \"hand.cur\"", dir.Path() / "app.rc");
    // The hot spot, two words, goes in front of the image, so the length is 4 + 44 = 48.
    Bytes expected = { 0xFF, 0x01, 0x00, 0xFF, 0x01, 0x00, 0x10, 0x10, 48, 0, 0, 0, 1, 0, 0, 0 };
    expected.insert(expected.end(), image.begin(), image.end());
    // Width and height are words here, and the height 4 is twice the directory's 2. Planes and bit
    // count come from the image, because the directory uses those fields for the hot spot.
    const Bytes group = {
        0xFF, 0x0C, 0x00, 'H', 'A', 'N', 'D', 0, 0x30, 0x10, 20, 0, 0, 0, //
        0, 0, 2, 0, 1, 0, // a cursor group of one
        2, 0, 4, 0, 1, 0, 1, 0, 48, 0, 0, 0, 1, 0, // 2 wide, 2x2 high, 1 plane, 1 bit, 48 bytes, cursor 1
    };
    expected.insert(expected.end(), group.begin(), group.end());
    EXPECT_EQ(res, expected);
}

TEST(ImageResourcesTest, SecondIconTakesTheNextNumber)
{
    ScratchDir dir;
    dir.Write("a.ico", OneImageFile(1, 1, 4, InfoHeaderImage(1, 4)));
    const Bytes res = Compile("A ICON \"a.ico\"\nB ICON \"a.ico\"", dir.Path() / "app.rc");
    // image 1, group A, image 2, group B
    const size_t secondImage = 12 + 44 + 11 + 20;
    // Image 1 takes 12 + 44 bytes. Group A takes an 11-byte header, one less as the name "A" with
    // its NUL needs two bytes where a number needs three, and 20 bytes of data.
    ASSERT_GT(res.size(), secondImage + 6);
    EXPECT_EQ(Bytes(res.begin() + secondImage, res.begin() + secondImage + 6), (Bytes { 0xFF, 3, 0, 0xFF, 2, 0 }));
}

TEST(ImageResourcesTest, BadFilesAreRefused)
{
    ScratchDir dir;
    dir.Write("text.bmp", std::string("hello, this is not a bitmap"));
    dir.Write("text.ico", std::string("hello"));
    // The directory claims three images but the file ends before the first entry.
    dir.Write("short.ico", Bytes { 0, 0, 1, 0, 3, 0 });
    Bytes outside = OneImageFile(1, 1, 4, InfoHeaderImage(1, 4));
    // Byte 18 is the low byte of the entry's offset field, 6 + 12. It moves the image from 22 to
    // 255 in a file of 66 bytes.
    outside[18] = 0xFF; // image offset past the end
    dir.Write("outside.ico", outside);
    const std::filesystem::path script = dir.Path() / "app.rc";
    // Each message gives the script's line first, then the full path of the image file.
    const std::string prefix = script.string() + ":1: " + dir.Path().string() + "/";
    EXPECT_EQ(CompileError("1 BITMAP \"text.bmp\"", script), prefix + "text.bmp: not a bitmap file");
    EXPECT_EQ(CompileError("1 ICON \"text.ico\"", script), prefix + "text.ico: not an icon file");
    EXPECT_EQ(CompileError("1 CURSOR \"text.ico\"", script), prefix + "text.ico: not a cursor file");
    EXPECT_EQ(CompileError("1 ICON \"short.ico\"", script),
        prefix + "short.ico: the icon file's directory is empty or cut short");
    EXPECT_EQ(CompileError("1 ICON \"outside.ico\"", script),
        prefix + "outside.ico: image 1 of the icon file lies outside it");
}

} // namespace
