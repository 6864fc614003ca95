/*
 * Decodes the bytes of a dialog template into a DialogTemplate with its items. Parse moves one
 * ByteReader from front to back through the header, names, optional font and items, so the order
 * of the reads is the layout itself and must not change. A read that comes up short ends the parse
 * with a reason and no partial result. Control fills in an item directly, for templates that never
 * were bytes.
 */
#include "dialogs/DialogTemplate.h"

#include "kernel/resources/ByteReader.h"
#include "platform/Styles.h"

namespace platform::dialogs {

namespace {

constexpr uint8_t kOrdinalMark = 0xFF;
constexpr uint8_t kFirstPredefined = 0x80;

// The order is part of the format: the index is the class byte less 0x80, so 0x82 means STATIC.
constexpr const char* kPredefinedClasses[] = { "BUTTON", "EDIT", "STATIC", "LISTBOX", "SCROLLBAR", "COMBOBOX" };

// A name: a string, or 0xFF and a number.
bool ReadName(ByteReader& reader, std::string& text, std::optional<WORD>& ordinal)
{
    std::optional<uint8_t> first = reader.U8();
    if (!first)
        return false;
    if (*first == kOrdinalMark) {
        ordinal = reader.U16();
        return ordinal.has_value();
    }
    // The byte just tested is the first of the string, so the reader steps back to take it in.
    if (!reader.Seek(reader.Position() - 1))
        return false;
    std::optional<std::string_view> value = reader.CString();
    if (!value)
        return false;
    text = *value;
    return true;
}

bool ReadRect(ByteReader& reader, int& x, int& y, int& cx, int& cy)
{
    auto rx = reader.U16();
    auto ry = reader.U16();
    auto rcx = reader.U16();
    auto rcy = reader.U16();
    // Nothing is stored until all four values are there, so a failed read leaves the caller's
    // numbers alone.
    if (!rx || !ry || !rcx || !rcy)
        return false;
    // The cast to SHORT restores the sign: 0xFFF6 becomes -10, not 65526.
    x = static_cast<SHORT>(*rx);
    y = static_cast<SHORT>(*ry);
    cx = static_cast<SHORT>(*rcx);
    cy = static_cast<SHORT>(*rcy);
    return true;
}

bool ReadItem(ByteReader& reader, DialogItemTemplate& item, std::string& error)
{
    auto fail = [&](const char* what) {
        error = what;
        return false;
    };
    if (!ReadRect(reader, item.x, item.y, item.cx, item.cy))
        return fail("cut short in a control's rectangle");
    auto id = reader.U16();
    auto style = reader.U32();
    auto classByte = reader.U8();
    if (!id || !style || !classByte)
        return fail("cut short in a control's id, style or class");
    item.id = *id;
    item.style = *style;
    if (*classByte >= kFirstPredefined) {
        // 0x85 gives index 5, COMBOBOX; 0x86 gives 6, past the table, and is refused.
        size_t index = *classByte - kFirstPredefined;
        if (index >= std::size(kPredefinedClasses))
            return fail("a control names an unknown predefined class");
        item.className = kPredefinedClasses[index];
    } else {
        // Below 0x80 the byte is already the first character of a class name, which is read again
        // from there.
        if (!reader.Seek(reader.Position() - 1))
            return fail("cut short in a control's class");
        auto name = reader.CString();
        if (!name || name->empty())
            return fail("a control's class name is cut short or empty");
        item.className = *name;
    }
    if (!ReadName(reader, item.text, item.textOrdinal))
        return fail("cut short in a control's text");
    // The count byte must be present even when a control has no creation data and it is zero.
    auto extra = reader.U8();
    if (!extra)
        return fail("cut short before a control's creation data");
    auto data = reader.Bytes(*extra);
    if (!data)
        return fail("a control's creation data runs past the end");
    // The data is copied, so the item does not depend on the caller's buffer.
    item.creationData.assign(data->begin(), data->end());
    return true;
}

} // namespace

DialogItemTemplate DialogItemTemplate::Control(const char* className, DWORD style, WORD id, int x, int y, int cx,
    int cy, std::string text)
{
    DialogItemTemplate item;
    item.className = className;
    // The child and visible bits are added here; callers pass only the styles particular to the
    // control.
    item.style = WS_CHILD | WS_VISIBLE | style;
    item.id = id;
    item.x = x;
    item.y = y;
    item.cx = cx;
    item.cy = cy;
    item.text = std::move(text);
    return item;
}

// Bytes after the last item are not looked at. `error` is written only on failure.
std::optional<DialogTemplate> DialogTemplate::Parse(std::span<const uint8_t> bytes, std::string& error)
{
    ByteReader reader(bytes);
    DialogTemplate dialog;
    auto style = reader.U32();
    // The count comes before the rectangle although it is used last; being one byte, it limits a
    // dialog to 255 items.
    auto count = reader.U8();
    if (!style || !count || !ReadRect(reader, dialog.x, dialog.y, dialog.cx, dialog.cy)) {
        error = "cut short in the dialog's header";
        return std::nullopt;
    }
    dialog.style = *style;
    std::optional<WORD> classOrdinal;
    if (!ReadName(reader, dialog.menu, dialog.menuOrdinal) || !ReadName(reader, dialog.className, classOrdinal)) {
        error = "cut short in the dialog's menu or class name";
        return std::nullopt;
    }
    // ReadName accepts a number for the class too, but the template can only hold a class name.
    if (classOrdinal) {
        error = "the dialog's class is numbered, not named";
        return std::nullopt;
    }
    auto caption = reader.CString();
    if (!caption) {
        error = "cut short in the dialog's caption";
        return std::nullopt;
    }
    dialog.caption = *caption;
    // Without DS_SETFONT these fields are absent, and reading them would eat into the first item.
    // pointSize then stays empty.
    if (dialog.style & DS_SETFONT) {
        auto points = reader.U16();
        auto face = reader.CString();
        if (!points || !face) {
            error = "cut short in the dialog's font";
            return std::nullopt;
        }
        dialog.pointSize = *points;
        dialog.face = *face;
    }
    dialog.items.resize(*count);
    for (DialogItemTemplate& item : dialog.items)
        if (!ReadItem(reader, item, error))
            return std::nullopt;
    return dialog;
}

} // namespace platform::dialogs
