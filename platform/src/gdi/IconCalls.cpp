// Icons: loading them from a module's resources or the standard set, and drawing them.

#include "gdi/Dib.h"
#include "gdi/GdiState.h"
#include "gdi/Painter.h"
#include "gdi/StandardIcons.h"
#include "kernel/ModuleResourceSource.h"
#include "platform/Resources.h"

#include <cstdio>

namespace {

using namespace platform::gdi;

// Layout as read below: the header has the image count at byte 4, and each entry has its width at
// byte 0, the bit depth at 6 and the image number at 12.
constexpr size_t kGroupHeaderBytes = 6;
constexpr size_t kGroupEntryBytes = 14;

// Low byte first, read bytewise so that the data needs no alignment.
uint16_t ReadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

HICON AddIcon(IconObject icon) { return HICON(GdiState::Instance().Add(std::move(icon))); }

// The image number in an icon group that suits a 32x32 display best: the nearest size, then the
// most colours. 0 when the group is malformed.
WORD PickImage(const uint8_t* group, size_t size)
{
    if (!group || size < kGroupHeaderBytes)
        return 0;
    const uint16_t count = ReadU16(group + 4);
    // Covers the reads in the loop: two entries need 6 + 2 * 14 = 34 bytes.
    if (size < kGroupHeaderBytes + count * kGroupEntryBytes)
        return 0;
    WORD best = 0;
    int bestScore = -1;
    for (uint16_t i = 0; i < count; ++i) {
        const uint8_t* entry = group + kGroupHeaderBytes + i * kGroupEntryBytes;
        // The width is a single byte, in which 0 stands for 256.
        const int width = entry[0] == 0 ? 256 : entry[0];
        const int offSize = width > 32 ? width - 32 : 32 - width;
        // One pixel of size weighs 64, more than usual depths can make up. A 32-pixel image of 4
        // bits scores 256 * 64 + 4 = 16388, a 16-pixel one of 8 bits 240 * 64 + 8 = 15368. On a
        // tie the earlier entry stays.
        const int score = (256 - offSize) * 64 + ReadU16(entry + 6);
        if (score > bestScore) {
            bestScore = score;
            best = ReadU16(entry + 12);
        }
    }
    return best;
}

// An RT_ICON image: a DIB of twice the icon's height holding the image, then the AND mask.
std::optional<IconObject> DecodeIconImage(const uint8_t* data, size_t size, std::string& error)
{
    auto layout = ReadDibLayout(data, size, DIB_RGB_COLORS, nullptr, error);
    if (!layout)
        return std::nullopt;
    // A 32x32 icon states a height of 64. Halving comes before the copy, so image and mask both
    // get the real height.
    layout->height /= 2;
    DibLayout mask = *layout;
    mask.bitCount = 1;
    // DIB rows are padded to four bytes: a mask 48 pixels wide takes 8 bytes a row, not 6.
    mask.stride = RowBytes(mask.width, 1, 4);
    // A set mask bit becomes white, which is what lets the screen through in DrawIcon.
    mask.colors = { 0, 0xFFFFFF };
    // Both bit blocks must fit behind the header before any row is decoded.
    if (layout->height == 0 || layout->headerBytes + layout->ImageBytes() + mask.ImageBytes() > size) {
        error = "icon image truncated";
        return std::nullopt;
    }
    IconObject icon { Framebuffer(layout->width, layout->height, true, 0),
        Framebuffer(layout->width, layout->height, false, 0) };
    const uint8_t* bits = data + layout->headerBytes;
    DecodeDibRows(*layout, bits, 0, layout->height, icon.image);
    DecodeDibRows(mask, bits + layout->ImageBytes(), 0, mask.height, icon.mask);
    return icon;
}

// Goes from the group to the number of its best image, then to the RT_ICON resource of that
// number. A missing group leaves `error` empty, so LoadIcon fails without a message; a group
// without a usable image is reported.
std::optional<IconObject> LoadModuleIcon(HINSTANCE instance, LPCSTR name, std::string& error)
{
    HRSRC groupResource = FindResource(instance, name, RT_GROUP_ICON);
    if (!groupResource)
        return std::nullopt;
    HGLOBAL group = LoadResource(instance, groupResource);
    const WORD number = PickImage(static_cast<const uint8_t*>(LockResource(group)), SizeofResource(instance, groupResource));
    UnlockResource(group);
    FreeResource(group);
    HRSRC imageResource = number ? FindResource(instance, MAKEINTRESOURCE(number), RT_ICON) : HRSRC {};
    if (!imageResource) {
        error = "icon group names no image";
        return std::nullopt;
    }
    HGLOBAL image = LoadResource(instance, imageResource);
    // The pixels are decoded into the icon's own framebuffers, so the resource can be freed right
    // after.
    auto icon = DecodeIconImage(
        static_cast<const uint8_t*>(LockResource(image)), SizeofResource(instance, imageResource), error);
    UnlockResource(image);
    FreeResource(image);
    return icon;
}

} // namespace

HICON LoadIcon(HINSTANCE instance, LPCSTR name)
{
    if (!name)
        return {};
    auto& loaded = GdiState::Instance().LoadedIcons();
    // Icons are remembered under the module, not the instance, and the lookup comes before any
    // decoding.
    const HMODULE module = platform::ModuleOfInstance(instance);
    if (const HICON found = loaded.Find(module, name))
        return found;
    std::optional<IconObject> icon;
    std::string error;
    // Without an instance only integer names are looked up, in the standard set; a string name
    // then gives a null handle.
    if (!instance && IS_INTRESOURCE(name))
        icon = StandardIcon(static_cast<WORD>(reinterpret_cast<uintptr_t>(name)));
    else if (instance)
        icon = LoadModuleIcon(instance, name, error);
    if (!icon) {
        if (!error.empty())
            std::fprintf(stderr, "LoadIcon: %s\n", error.c_str());
        return {};
    }
    const HICON handle = AddIcon(std::move(*icon));
    if (handle)
        loaded.Add(module, name, handle);
    return handle;
}

HICON CreateIcon(HINSTANCE, int width, int height, BYTE planes, BYTE bitsPixel, const void* andBits, const void* xorBits)
{
    // Planes and bits are multiplied into one depth for the colour bits; the AND bits are read as
    // one bit per pixel. Such an icon is not entered among the loaded ones, so DestroyIcon removes
    // it at once.
    const int depth = planes * bitsPixel;
    if (width <= 0 || height <= 0 || !andBits || !xorBits || (depth != 1 && depth != 4 && depth != 8 && depth != 24))
        return {};
    IconObject icon { Framebuffer(width, height, true, 0), Framebuffer(width, height, false, 0) };
    DecodeDibRows(PackedDdbLayout(width, height, 1), static_cast<const uint8_t*>(andBits), 0, height, icon.mask);
    DecodeDibRows(PackedDdbLayout(width, height, depth), static_cast<const uint8_t*>(xorBits), 0, height, icon.image);
    return AddIcon(std::move(icon));
}

BOOL DestroyIcon(HICON icon)
{
    GdiState& state = GdiState::Instance();
    if (!state.FindAs<IconObject>(icon.value))
        return FALSE;
    // An icon from resources stays as long as its module may ask for it again.
    if (!state.LoadedIcons().ModuleOf(icon))
        state.Remove(icon.value);
    return TRUE;
}

BOOL DrawIcon(HDC hdc, int x, int y, HICON icon)
{
    const DeviceContext* dc = FindDc(hdc);
    const auto* object = GdiState::Instance().FindAs<IconObject>(icon.value);
    if (!dc || !object)
        return FALSE;
    const POINT at = dc->ToSurface(POINT { x, y });
    Painter painter(*dc);
    // Nothing visible to draw is still success. The test must come before Surface(), which
    // dereferences a pointer that may be null.
    if (painter.IsEmpty())
        return TRUE;
    Framebuffer& surface = painter.Surface();
    const bool mono = surface.Monochrome();
    // Only the position is converted; the icon keeps its own size in surface pixels.
    const RECT area { at.x, at.y, at.x + object->image.Width(), at.y + object->image.Height() };
    painter.ForEachPixel(area, [&](int px, int py) {
        const COLORREF keep = object->mask.At(px - at.x, py - at.y);
        const COLORREF image = object->image.At(px - at.x, py - at.y);
        // Where the mask is black the image replaces the pixel. Where it is white, a black image
        // keeps the pixel and a white one inverts it: 0x123456 becomes 0xEDCBA9.
        surface.Set(px, py, (surface.At(px, py) & keep) ^ (mono ? NearestMono(image) : image));
    });
    return TRUE;
}
