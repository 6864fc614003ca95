/*
 * Converts between a Framebuffer and an RGB PNG file by way of a packed buffer, three bytes per
 * pixel, row by row from the top. Both directions run libpng through a local PngImage, so each
 * return path releases it. Failures are described in the error string, which is left untouched on
 * success.
 */
#include "gdi/PngFile.h"

#include <png.h>

#include <cstring>
#include <vector>

namespace platform::gdi {

namespace {

// Owns a libpng simplified-API image and frees what libpng holds for it.
class PngImage {
public:
    PngImage()
    {
        // libpng expects a zeroed structure with its version set before the first call.
        std::memset(&m_image, 0, sizeof m_image);
        m_image.version = PNG_IMAGE_VERSION;
    }
    ~PngImage() { png_image_free(&m_image); }
    // A copy would share libpng's internal pointer and free it twice.
    PngImage(const PngImage&) = delete;
    PngImage& operator=(const PngImage&) = delete;

    png_image* Get() { return &m_image; }
    [[nodiscard]] std::string Message() const { return m_image.message; }

private:
    png_image m_image;
};

} // namespace

bool WritePng(const Framebuffer& picture, const std::string& path, std::string& error)
{
    if (picture.Width() == 0 || picture.Height() == 0) {
        error = "nothing to write";
        return false;
    }
    std::vector<uint8_t> rgb;
    rgb.reserve(static_cast<size_t>(picture.Width()) * picture.Height() * 3);
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x) {
            const COLORREF c = picture.At(x, y);
            rgb.push_back(GetRValue(c));
            rgb.push_back(GetGValue(c));
            rgb.push_back(GetBValue(c));
        }
    PngImage image;
    image.Get()->width = static_cast<png_uint_32>(picture.Width());
    image.Get()->height = static_cast<png_uint_32>(picture.Height());
    image.Get()->format = PNG_FORMAT_RGB;
    // The row stride of 0 tells libpng that rows are packed without padding, as the loop above
    // built them.
    if (!png_image_write_to_file(image.Get(), path.c_str(), 0, rgb.data(), 0, nullptr)) {
        error = "cannot write " + path + ": " + image.Message();
        return false;
    }
    return true;
}

std::optional<Framebuffer> ReadPng(const std::string& path, std::string& error)
{
    PngImage image;
    if (!png_image_begin_read_from_file(image.Get(), path.c_str())) {
        error = "cannot read " + path + ": " + image.Message();
        return std::nullopt;
    }
    // Must be set between the two read calls: libpng converts to this format, and PNG_IMAGE_SIZE
    // depends on it.
    image.Get()->format = PNG_FORMAT_RGB;
    const int width = static_cast<int>(image.Get()->width);
    const int height = static_cast<int>(image.Get()->height);
    // The zero fill matters: with no background given, libpng blends transparent pixels onto what
    // the buffer holds, here black.
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(*image.Get()));
    if (!png_image_finish_read(image.Get(), nullptr, rgb.data(), 0, nullptr)) {
        error = "cannot decode " + path + ": " + image.Message();
        return std::nullopt;
    }
    Framebuffer picture(width, height, false, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint8_t* p = rgb.data() + (static_cast<size_t>(y) * width + x) * 3;
            picture.Set(x, y, RGB(p[0], p[1], p[2]));
        }
    return picture;
}

} // namespace platform::gdi
