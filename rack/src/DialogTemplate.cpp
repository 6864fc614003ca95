/*
 * Parses a binary dialog template into a DialogTemplateView, the header first and then the items
 * in order. All reading goes through TemplateCursor, which gives nothing once the bytes run out,
 * so a truncated template makes Parse return nullopt. Item texts and spelled-out class names are
 * pointers into the bytes given, which must therefore outlive the view.
 */
#include "rack/DialogTemplate.h"

#include "platform/Styles.h"

namespace {

constexpr uint8_t kFirstPredefinedClass = 0x80;
// The order follows the class bytes from 0x80 up: 0x82 picks "STATIC".
constexpr const char* kPredefinedClasses[] = { "BUTTON", "EDIT", "STATIC", "LISTBOX", "SCROLLBAR", "COMBOBOX" };

// A cursor over the template that knows how many bytes remain.
class TemplateCursor {
public:
    explicit TemplateCursor(std::span<const uint8_t> bytes) : m_bytes(bytes) { }

    std::optional<uint8_t> U8()
    {
        if (m_at >= m_bytes.size())
            return std::nullopt;
        return m_bytes[m_at++];
    }

    // A class is either one byte or a string, and the string must still have its first byte when
    // String reads it.
    std::optional<uint8_t> Peek() const
    {
        if (m_at >= m_bytes.size())
            return std::nullopt;
        return m_bytes[m_at];
    }

    // Low byte first: 34 12 gives 0x1234. A failed read may already have moved the cursor, so
    // callers give up rather than retry.
    std::optional<WORD> U16()
    {
        auto low = U8();
        auto high = U8();
        if (!low || !high)
            return std::nullopt;
        return static_cast<WORD>(*low | (*high << 8));
    }

    std::optional<DWORD> U32()
    {
        auto low = U16();
        auto high = U16();
        if (!low || !high)
            return std::nullopt;
        return MAKELONG(*low, *high);
    }

    std::optional<int> Coordinate()
    {
        auto value = U16();
        if (!value)
            return std::nullopt;
        // Positions may be negative: 0xFFFF becomes -1.
        return static_cast<SHORT>(*value);
    }

    // A zero-terminated string lying wholly within the bytes.
    const char* String()
    {
        for (size_t end = m_at; end < m_bytes.size(); ++end) {
            if (m_bytes[end] == 0) {
                auto* text = reinterpret_cast<const char*>(m_bytes.data() + m_at);
                m_at = end + 1;
                return text;
            }
        }
        // No terminator before the end; the cursor has not moved.
        return nullptr;
    }

private:
    std::span<const uint8_t> m_bytes;
    size_t m_at = 0;
};

bool ReadRect(TemplateCursor& cursor, int& x, int& y, int& cx, int& cy)
{
    auto rx = cursor.Coordinate();
    auto ry = cursor.Coordinate();
    auto rcx = cursor.Coordinate();
    auto rcy = cursor.Coordinate();
    if (!rx || !ry || !rcx || !rcy)
        return false;
    x = *rx;
    y = *ry;
    cx = *rcx;
    cy = *rcy;
    return true;
}

bool ReadItem(TemplateCursor& cursor, DialogItemView& item)
{
    if (!ReadRect(cursor, item.x, item.y, item.cx, item.cy))
        return false;
    auto id = cursor.U16();
    auto style = cursor.U32();
    auto classByte = cursor.Peek();
    if (!id || !style || !classByte)
        return false;
    item.id = *id;
    item.style = *style;
    if (*classByte >= kFirstPredefinedClass) {
        size_t index = *classByte - kFirstPredefinedClass;
        // The table ends at 0x85, so 0x86 and above reject the whole template.
        if (index >= std::size(kPredefinedClasses))
            return false;
        (void)cursor.U8();
        item.className = kPredefinedClasses[index];
    } else {
        item.className = cursor.String();
        if (!item.className || !*item.className)
            return false;
    }
    item.text = cursor.String();
    // Read even if the text was missing; the return below refuses both cases. An absent byte does
    // not equal 0, so it fails too.
    auto creationBytes = cursor.U8();
    // Ordinal texts and creation data are not read by the manager.
    return item.text && static_cast<uint8_t>(item.text[0]) != 0xFF && creationBytes == 0;
}

} // namespace

std::optional<DialogTemplateView> DialogTemplateView::Parse(std::span<const uint8_t> bytes)
{
    TemplateCursor cursor(bytes);
    DialogTemplateView view;
    auto style = cursor.U32();
    auto count = cursor.U8();
    if (!style || !count || !ReadRect(cursor, view.x, view.y, view.cx, view.cy))
        return std::nullopt;
    view.style = *style;
    // Each is a single zero byte when not given. Running out of bytes also compares unequal to 0
    // and is refused.
    if (cursor.U8() != 0 || cursor.U8() != 0)
        return std::nullopt; // a menu or a class name
    view.caption = cursor.String();
    if (!view.caption)
        return std::nullopt;
    if (view.style & DS_SETFONT) {
        // Point size and face name are not kept, but must be read past to reach the first item.
        if (!cursor.U16() || !cursor.String())
            return std::nullopt;
    }
    // The count is one byte, so at most 255 items are allocated whatever the input holds.
    view.items.resize(*count);
    for (DialogItemView& item : view.items)
        if (!ReadItem(cursor, item))
            return std::nullopt;
    return view;
}
