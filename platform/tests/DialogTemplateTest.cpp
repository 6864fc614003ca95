// DIALOG templates read byte by byte with every length checked: the fields of a whole template,
// and a clear refusal of every template cut short or naming what cannot be.

#include "dialogs/DialogTemplate.h"
#include "platform/Dialogs.h"
#include "platform/Memory.h"
#include "platform/testing/TestDesktop.h"

#include <gtest/gtest.h>

#include <cstring>

using platform::dialogs::DialogTemplate;

namespace {

using Bytes = std::vector<uint8_t>;

// A template with a font, a predefined control, a control of a named class with a numbered text
// and two bytes of creation data.
const Bytes kTemplate = {
    0xC0, 0x00, 0xC0, 0x80, // WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT
    0x02, // two items
    0xF6, 0xFF, 0x14, 0x00, 0xC8, 0x00, 0x64, 0x00, // x -10, y 20, cx 200, cy 100
    0x00, // no menu
    'M', 'y', 'D', 'l', 'g', 0, // class
    'H', 'i', 0, // caption
    0x08, 0x00, 'H', 'e', 'l', 'v', 0, // 8 point "Helv"
    // x 5, y 6, cx 50, cy 8, id 101, style 0x50000000, EDIT, text "abc", no data
    0x05, 0x00, 0x06, 0x00, 0x32, 0x00, 0x08, 0x00, 0x65, 0x00, 0x00, 0x00, 0x00, 0x50, 0x81, 'a', 'b', 'c', 0, 0x00,
    // x 1, y 2, cx 3, cy 4, id 300, style 0x50010000, "Knob", text #7, 2 bytes of data
    0x01, 0x00, 0x02, 0x00, 0x03, 0x00, 0x04, 0x00, 0x2C, 0x01, 0x00, 0x00, 0x01, 0x50, 'K', 'n', 'o', 'b', 0, 0xFF,
    0x07, 0x00, 0x02, 0xAB, 0xCD,
};

TEST(DialogTemplateTest, EveryFieldOfAWholeTemplateIsRead)
{
    std::string error;
    auto dialog = DialogTemplate::Parse(kTemplate, error);
    ASSERT_TRUE(dialog) << error;
    EXPECT_EQ(dialog->style, 0x80C000C0u);
    EXPECT_EQ(dialog->x, -10);
    EXPECT_EQ(dialog->cy, 100);
    EXPECT_EQ(dialog->menu, "");
    EXPECT_EQ(dialog->className, "MyDlg");
    EXPECT_EQ(dialog->caption, "Hi");
    EXPECT_EQ(dialog->pointSize, 8);
    EXPECT_EQ(dialog->face, "Helv");
    ASSERT_EQ(dialog->items.size(), 2u);
    EXPECT_EQ(dialog->items[0].className, "EDIT");
    EXPECT_EQ(dialog->items[0].text, "abc");
    EXPECT_EQ(dialog->items[0].id, 101);
    EXPECT_EQ(dialog->items[0].style, 0x50000000u);
    EXPECT_EQ(dialog->items[1].className, "Knob");
    EXPECT_EQ(dialog->items[1].textOrdinal, 7);
    EXPECT_EQ(dialog->items[1].creationData, (Bytes { 0xAB, 0xCD }));
}

TEST(DialogTemplateTest, EveryTemplateCutShortIsRefused)
{
    for (size_t length = 0; length < kTemplate.size(); ++length) {
        std::string error;
        EXPECT_FALSE(DialogTemplate::Parse(std::span(kTemplate.data(), length), error)) << length;
        EXPECT_FALSE(error.empty()) << length;
    }
}

TEST(DialogTemplateTest, WhatCannotBeIsRefusedWithItsReason)
{
    struct Case {
        size_t offset;
        uint8_t value;
        const char* reason;
    };
    const Case cases[] = {
        { 44, 0x86, "unknown predefined class" },
        { 14, 0xFF, "numbered" }, // the class as a number
    };
    for (const Case& c : cases) {
        Bytes bytes = kTemplate;
        bytes[c.offset] = c.value;
        std::string error;
        EXPECT_FALSE(DialogTemplate::Parse(bytes, error)) << c.reason;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST(DialogTemplateTest, AMalformedTemplateMakesNoDialogAndSaysWhy)
{
    platform::testing::TestDesktop desktop;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 20);
    std::memcpy(GlobalLock(block), kTemplate.data(), 20);
    testing::internal::CaptureStderr();
    EXPECT_EQ(DialogBoxIndirect(HINSTANCE(), block, HWND(), nullptr), -1);
    EXPECT_FALSE(CreateDialogIndirect(HINSTANCE(), GlobalLock(block), HWND(), nullptr));
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("dialog template: "), std::string::npos) << said;
    GlobalUnlock(block);
    GlobalUnlock(block);
    GlobalFree(block);
}

TEST(DialogTemplateTest, ATemplateInMemoryMakesADialog)
{
    platform::testing::TestDesktop desktop;
    // The header of an empty dialog of the system class, and one button.
    const Bytes bytes = {
        0x00, 0x00, 0xC0, 0x80, 0x01, 0, 0, 0, 0, 40, 0, 20, 0, 0, 0, 'T', 0, //
        2, 0, 2, 0, 30, 0, 12, 0, 1, 0, 0x01, 0, 0x01, 0x50, 0x80, 'O', 'K', 0, 0,
    };
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(bytes.size()));
    std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
    HWND dialog = CreateDialogIndirect(HINSTANCE(), GlobalLock(block), HWND(), nullptr);
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(GetDlgItem(dialog, IDOK));
    EXPECT_EQ(SendMessage(dialog, DM_GETDEFID, 0, 0), MAKELRESULT(IDOK, DC_HASDEFID));
    DestroyWindow(dialog);
    GlobalUnlock(block);
    GlobalUnlock(block);
    GlobalFree(block);
}

} // namespace
