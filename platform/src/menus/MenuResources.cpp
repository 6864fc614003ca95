/*
 * Turns MENU and ACCELERATORS resource bytes into menus in a MenuTable and lists of accelerator
 * entries. Find locates a module's resource, and ReadMenu and ReadAccelerators walk such bytes
 * with a ByteReader, giving up at the first read that fails. Pop-ups are read by recursion through
 * ReadItems, and each level that fails destroys the menu it created.
 */
#include "menus/MenuResources.h"

#include "kernel/resources/ByteReader.h"
#include "platform/Resources.h"

#include <string>

namespace platform {

namespace {

constexpr int kMaxDepth = 16;     // pop-ups nest no deeper in a resource
constexpr uint8_t kLastAccel = 0x80;

} // namespace

std::span<const uint8_t> MenuResources::Find(HINSTANCE instance, LPCSTR name, LPCSTR type)
{
    HRSRC found = FindResource(instance, name, type);
    if (!found)
        return {};
    HGLOBAL loaded = LoadResource(instance, found);
    const auto* bytes = static_cast<const uint8_t*>(LockResource(loaded));
    if (!bytes)
        return {};
    return { bytes, SizeofResource(instance, found) };
}

bool MenuResources::ReadItems(MenuTable& menus, ByteReader& reader, HMENU handle, int depth)
{
    // The bar's items are read at depth 0, so 16 levels of pop-ups pass and a 17th fails, which
    // bounds the recursion.
    if (depth > kMaxDepth)
        return false;
    while (true) {
        auto flags = reader.U16();
        if (!flags)
            return false;
        UINT id = 0;
        // A pop-up item has no command word: its text follows the flags directly, and its id
        // becomes the new pop-up's handle value.
        if (!(*flags & MF_POPUP)) {
            auto command = reader.U16();
            if (!command)
                return false;
            id = *command;
        }
        auto text = reader.CString();
        if (!text)
            return false;
        if (*flags & MF_POPUP) {
            HMENU popup = menus.Create(true);
            id = popup.value;
            if (!popup || !ReadItems(menus, reader, popup, depth + 1)) {
                // The pop-up is not yet among its parent's items, so destroying the parent would
                // miss it.
                menus.Destroy(popup);
                return false;
            }
        }
        Menu* menu = menus.Find(handle);
        menu->items.push_back(MenuItem { static_cast<UINT>(*flags & ~MF_END), id, std::string(*text) });
        if (*flags & MF_END)
            return true;
    }
}

HMENU MenuResources::ReadMenu(MenuTable& menus, std::span<const uint8_t> bytes)
{
    ByteReader reader(bytes);
    auto version = reader.U16();
    auto headerSize = reader.U16();
    // The header size counts the bytes after these two words: with a size of 4 the items start at
    // offset 8.
    if (!version || !headerSize || *version != 0 || !reader.Seek(reader.Position() + *headerSize))
        return HMENU();
    HMENU menu = menus.Create(false);
    if (!menu)
        return HMENU();
    if (reader.AtEnd())
        return menu; // a menu bar with no items
    if (!ReadItems(menus, reader, menu, 0)) {
        menus.Destroy(menu);
        return HMENU();
    }
    return menu;
}

std::optional<std::vector<ACCEL>> MenuResources::ReadAccelerators(std::span<const uint8_t> bytes)
{
    ByteReader reader(bytes);
    std::vector<ACCEL> entries;
    while (true) {
        auto flags = reader.U8();
        auto key = reader.U16();
        auto command = reader.U16();
        if (!flags || !key || !command)
            return std::nullopt;
        // The 0x80 bit only marks the last entry and is not kept: flags 0x83 are stored as 0x03.
        entries.push_back(ACCEL { static_cast<BYTE>(*flags & ~kLastAccel), *key, *command });
        if (*flags & kLastAccel)
            return entries;
    }
}

} // namespace platform
