// Draws the rack framework's pictures into the folder given: BRABOUT.bmp, the about box's picture
// behind its green texts, and RAK.ico, the rack program's icon.

#include "PictureCanvas.h"
#include "PictureFiles.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

using pictures::PictureCanvas;
using pictures::Rgb;

constexpr Rgb kBlack { 0, 0, 0 };
constexpr Rgb kFace { 192, 192, 192 };
constexpr Rgb kLight { 255, 255, 255 };
constexpr Rgb kShadow { 128, 128, 128 };
constexpr Rgb kGreen { 0, 255, 0 };
constexpr Rgb kDarkGreen { 0, 96, 0 };
constexpr Rgb kRed { 255, 0, 0 };
constexpr Rgb kAmber { 255, 176, 0 };
// WriteIcon compares colours exactly, so anything drawn in this colour would be masked as well.
constexpr Rgb kTransparent { 0, 128, 128 };

// One rack unit: a grey face, a display with level bars, a lamp and two knobs.
void Unit(PictureCanvas& p, int left, int top, int right, int bottom, int level)
{
    p.Fill(left, top, right, bottom, kFace);
    p.Bevel(left, top, right, bottom, kLight, kShadow);
    int displayRight = left + (right - left) / 2;
    p.Fill(left + 8, top + 5, displayRight, bottom - 5, kBlack);
    // One pixel outside the display, with the colours swapped against the unit's own bevel so that
    // it looks sunken.
    p.Bevel(left + 7, top + 4, displayRight + 1, bottom - 4, kShadow, kLight);
    for (int bar = 0; bar < 16; ++bar) {
        // In the about picture a unit runs from 16 to 304, its display ends at 160 and the pitch
        // is 130 / 16 = 8; bars start at 27 and the last ends at 151.
        int x = left + 11 + bar * ((displayRight - left - 14) / 16);
        // Level 14 lights bars 0 to 13, of which only bar 13 is red.
        Rgb colour = bar < level ? (bar > 12 ? kRed : kGreen) : kDarkGreen;
        p.Fill(x, top + 8, x + 4, bottom - 8, colour);
    }
    int centre = (top + bottom) / 2;
    p.Disc(displayRight + 16, centre, 3, level > 8 ? kRed : kDarkGreen);
    for (int knob = 0; knob < 2; ++knob) {
        int cx = right - 20 - knob * 28;
        p.Disc(cx, centre, 9, kShadow);
        // The smaller disc sits one pixel up and left, leaving a crescent of shadow at the lower
        // right.
        p.Disc(cx - 1, centre - 1, 8, kFace);
        p.Fill(cx - 1, centre - 8, cx + 1, centre - 2, kBlack);
    }
}

PictureCanvas AboutPicture()
{
    PictureCanvas p(320, 200, kBlack);
    p.VerticalBlend(0, 0, 320, 200, Rgb { 24, 24, 64 }, kBlack);
    p.Fill(12, 12, 308, 100, Rgb { 48, 48, 48 });
    p.Bevel(12, 12, 308, 100, kShadow, kBlack);
    int levels[] = { 11, 6, 14 };
    // Units are 26 rows high at a pitch of 28, so the last ends at 98, inside the panel's 100.
    for (int i = 0; i < 3; ++i)
        Unit(p, 16, 16 + i * 28, 304, 42 + i * 28, levels[i]);
    p.Text(16, 108, "BRISANTA", 2, kAmber);
    p.Fill(16, 126, 304, 127, kShadow);
    return p;
}

// Three stacked units on a transparent ground.
PictureCanvas RackIcon()
{
    PictureCanvas p(32, 32, kTransparent);
    p.Fill(2, 3, 30, 29, Rgb { 48, 48, 48 });
    for (int i = 0; i < 3; ++i) {
        // Tops at 4, 12 and 20; the last unit ends at 27, within the ground panel's 29.
        int top = 4 + i * 8;
        p.Fill(3, top, 29, top + 7, kFace);
        p.Bevel(3, top, 29, top + 7, kLight, kShadow);
        p.Fill(5, top + 2, 15, top + 5, kBlack);
        // The bars end at 9, 12 and 15, the last just filling the display to its right edge.
        p.Fill(6, top + 3, 6 + 3 * (i + 1), top + 4, kGreen);
        p.Disc(24, top + 3, 2, kShadow);
    }
    return p;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: rackpictures OUTPUT-FOLDER\n");
        return 2;
    }
    std::string folder = argv[1];
    std::error_code error;
    // This form does not throw; a folder that could not be made shows up as a failed write below.
    std::filesystem::create_directories(folder, error);
    // The icon is not attempted once the picture has failed.
    bool ok = pictures::WriteBmp(AboutPicture(), folder + "/BRABOUT.bmp")
        && pictures::WriteIcon(RackIcon(), kTransparent, folder + "/RAK.ico");
    if (!ok) {
        std::fprintf(stderr, "rackpictures: cannot write into %s\n", folder.c_str());
        return 1;
    }
    return 0;
}
