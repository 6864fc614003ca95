// Reading DIALOG templates in pixels, malformed ones refused.

#include "TemplateBuilder.h"
#include "platform/Styles.h"
#include "rack/DialogTemplate.h"

#include <gtest/gtest.h>

#include <functional>

using namespace rack::testing;

namespace {

// Builds dialog templates as raw bytes with TemplateBuilder and hands them to
// DialogTemplateView::Parse, which answers with an empty optional for a template it refuses. A
// table of small templates checks what is accepted and how the first item's class is named. Two
// further tests compare the parsed fields with the values written, and cut a valid template at
// each possible length.
struct ParseCase {
    const char* name;
    std::function<TemplateBuilder()> build;
    bool accepted;
    // Compared just for accepted templates, so the refused rows leave this and firstClass at their
    // defaults.
    size_t items = 0;
    const char* firstClass = "";
};

TemplateBuilder Plain()
{
    return TemplateBuilder(WS_POPUP, 10, 20, 200, 100, "Caption");
}

// The predefined class bytes run from 0x80 for a button to 0x85 for a combo box, which makes 0x86
// the first one to refuse. The refused rows each spoil a single thing in an otherwise plain
// template.
const ParseCase kCases[] = {
    { "no items", Plain, true, 0 },
    { "font skipped",
        [] {
            // The chained calls work on a temporary that ends with this statement; the lambda
            // returns by value, so the builder is moved out in time.
            return std::move(TemplateBuilder(WS_POPUP | DS_SETFONT, 0, 0, 10, 10, "F")
                                 .Font(8, "MS Sans Serif")
                                 .Item(1, 2, 3, 4, 5, WS_CHILD, 0x82, "Label"));
        },
        true, 1, "STATIC" },
    { "button byte", [] { return std::move(Plain().Item(0, 0, 1, 1, 1, 0, 0x80, "OK")); }, true, 1, "BUTTON" },
    { "combo box byte", [] { return std::move(Plain().Item(0, 0, 1, 1, 1, 0, 0x85, "")); }, true, 1, "COMBOBOX" },
    { "unknown class byte", [] { return std::move(Plain().Item(0, 0, 1, 1, 1, 0, 0x86, "")); }, false },
    { "class by name", [] { return std::move(Plain().Item(0, 0, 1, 1, 780, 0, "Bitmap Button", "Power")); },
        true, 1, "Bitmap Button" },
    { "empty class name", [] { return std::move(Plain().Item(0, 0, 1, 1, 1, 0, std::string(), "x")); }, false },
    { "creation data", [] { return std::move(Plain().Item(0, 0, 1, 1, 1, 0, 0x80, "OK", 2)); }, false },
    { "ordinal text", [] { return std::move(Plain().Item(0, 0, 1, 1, 1, 0, 0x82, "\xFF\x01")); }, false },
    { "menu name", [] { return TemplateBuilder(WS_POPUP, 0, 0, 1, 1, "", "MENU"); }, false },
    { "class name", [] { return TemplateBuilder(WS_POPUP, 0, 0, 1, 1, "", "", "OwnClass"); }, false },
};

class TemplateParseTest : public ::testing::TestWithParam<ParseCase> { };

TEST_P(TemplateParseTest, ReadsOrRefuses)
{
    std::vector<uint8_t> bytes = GetParam().build().Bytes();
    std::optional<DialogTemplateView> view = DialogTemplateView::Parse(bytes);
    // Asserted, not expected: on a mismatch the test stops here and does not go on to compare the
    // items of a template that should have been refused.
    ASSERT_EQ(view.has_value(), GetParam().accepted);
    if (!view)
        return;
    ASSERT_EQ(view->items.size(), GetParam().items);
    if (!view->items.empty()) {
        EXPECT_STREQ(view->items[0].className, GetParam().firstClass);
    }
}

INSTANTIATE_TEST_SUITE_P(Templates, TemplateParseTest, ::testing::ValuesIn(kCases),
    [](const auto& info) {
        std::string name = info.param.name;
        // Test names may hold just letters, digits and underscores, so "combo box byte" becomes
        // "combo_box_byte". Two labels that differ in punctuation alone would end up with the same
        // name. The cast keeps isalnum defined for negative chars.
        for (char& c : name)
            if (!isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

TEST(DialogTemplateTest, FieldsComeOutAsWritten)
{
    // 0x8000 stands once in a position and once in a size, and both must come out as
    // kTemplateDefault, while -5 must keep its sign.
    auto bytes = TemplateBuilder(WS_POPUP | WS_CAPTION, 0x8000, -5, 300, 0x8000, "Title")
                     .Item(-2, 4, 60, 24, 780, WS_CHILD | WS_VISIBLE, "Bitmap Button", "Power")
                     .Bytes();
    auto view = DialogTemplateView::Parse(bytes);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->style, static_cast<DWORD>(WS_POPUP | WS_CAPTION));
    EXPECT_EQ(view->x, kTemplateDefault);
    EXPECT_EQ(view->y, -5);
    EXPECT_EQ(view->cx, 300);
    EXPECT_EQ(view->cy, kTemplateDefault);
    EXPECT_STREQ(view->caption, "Title");
    const DialogItemView& item = view->items.at(0);
    EXPECT_EQ(item.x, -2);
    EXPECT_EQ(item.cy, 24);
    EXPECT_EQ(item.id, 780);
    EXPECT_EQ(item.style, static_cast<DWORD>(WS_CHILD | WS_VISIBLE));
    EXPECT_STREQ(item.text, "Power");
}

TEST(DialogTemplateTest, EveryTemplateCutShortIsRefused)
{
    // Has a font, an item with a class byte and one with a class name, so that the cuts also fall
    // inside these optional and variable parts.
    auto bytes = TemplateBuilder(WS_POPUP | DS_SETFONT, 0, 0, 100, 50, "Cut")
                     .Font(8, "Helv")
                     .Item(0, 0, 10, 10, 1, 0, 0x80, "OK")
                     .Item(0, 0, 10, 10, 2, 0, "Num", "7")
                     .Bytes();
    // The whole template has to parse first; otherwise the loop would pass for a template that is
    // refused at its full length too.
    ASSERT_TRUE(DialogTemplateView::Parse(bytes));
    for (size_t size = 0; size < bytes.size(); ++size)
        EXPECT_FALSE(DialogTemplateView::Parse(std::span(bytes.data(), size))) << size << " bytes";
}

} // namespace
