// Edits: their text, selection, limit, undo and lines, what the keys and the mouse do, and the
// notifications, EN_CHANGE included when the program sets the text.

#include "DialogTestSupport.h"
#include "platform/Input.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>

using namespace platform::testing;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Child id handed to CreateWindow in the menu slot. Edits here share it, so a recorded Command
// names this id, not which edit sent it.
constexpr int kEdit = 1152;

class EditTest : public ControlTest {
protected:
    // Creates a visible, bordered child edit and returns it. The default 200 by 20 box suits one
    // line; tests of wrapping or fitting pass their own size, since the result depends on the
    // width.
    HWND Make(DWORD style, int width = 200, int height = 20)
    {
        HWND edit = CreateWindow("EDIT", "", WS_CHILD | WS_VISIBLE | WS_BORDER | style, 10, 10, width, height, m_parent,
            HMENU(kEdit), HINSTANCE(), nullptr);
        // Throws away what creation itself recorded, so that a later Take() holds the test's own
        // notifications.
        m_recorder.Take();
        return edit;
    }

    // Reads through GetWindowText into a zeroed 256 byte buffer, so a text over 255 characters
    // would come back cut.
    static std::string Text(HWND edit)
    {
        char text[256] {};
        GetWindowText(edit, text, sizeof text);
        return text;
    }

    // Sends each character straight to the edit as WM_CHAR, past the queue and the focus. The cast
    // to unsigned char keeps a byte above 127 from being sign extended on its way into wParam.
    static void Type(HWND edit, const std::string& text)
    {
        for (char c : text)
            SendMessage(edit, WM_CHAR, static_cast<unsigned char>(c), 0);
    }

    // One packed value: the start in the low word, the end in the high word. Equal halves mean a
    // bare caret.
    static LRESULT Selection(HWND edit) { return SendMessage(edit, EM_GETSEL, 0, 0); }
};

TEST_F(EditTest, SettingTheTextNotifiesAChangeAndPutsTheCaretAtTheStart)
{
    HWND edit = Make(ES_AUTOHSCROLL);
    SetWindowText(edit, "Hot key");
    // The order counts: EN_UPDATE comes before EN_CHANGE.
    EXPECT_THAT(m_recorder.Take(), ElementsAre(Command(kEdit, EN_UPDATE), Command(kEdit, EN_CHANGE)));
    EXPECT_EQ(Text(edit), "Hot key");
    EXPECT_EQ(GetWindowTextLength(edit), 7);
    EXPECT_EQ(Selection(edit), MAKELRESULT(0, 0));
    EXPECT_EQ(SendMessage(edit, EM_GETMODIFY, 0, 0), FALSE);
    char small[4] {};
    // A buffer of 4 has room for 3 characters and the terminator, and the return value counts the
    // characters alone.
    EXPECT_EQ(GetWindowText(edit, small, sizeof small), 3);
    EXPECT_STREQ(small, "Hot");
}

TEST_F(EditTest, SelectionsAreSetAndReadAsTheOriginalPacksThem)
{
    HWND edit = Make(ES_AUTOHSCROLL);
    SetWindowText(edit, "abcdef");
    struct Case {
        SHORT start;
        SHORT end;
        LRESULT selection;
    };
    // A reversed pair is put in order, so 4,2 reads back as 2,4. An end of -1 or past the text
    // stops at its length, 6 for "abcdef".
    const Case cases[] = {
        { 1, 3, MAKELRESULT(1, 3) },
        { 4, 2, MAKELRESULT(2, 4) },
        { 0, -1, MAKELRESULT(0, 6) },
        { 0, 0x7FFF, MAKELRESULT(0, 6) },
        { 2, 2, MAKELRESULT(2, 2) },
    };
    for (const Case& c : cases) {
        // The 16-bit form of the message: both ends travel in lParam, and -1 becomes 0xFFFF in its
        // word.
        SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(static_cast<WORD>(c.start), static_cast<WORD>(c.end)));
        EXPECT_EQ(Selection(edit), c.selection) << c.start << "," << c.end;
    }
    SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(1, 4));
    // With 1 to 4 selected, the caret is left at the old end, 4, and the 0 given as the new end is
    // ignored.
    SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(0xFFFF, 0));
    EXPECT_EQ(Selection(edit), MAKELRESULT(4, 4)) << "a start of -1 takes the selection away";
}

TEST_F(EditTest, ReplacingTheSelectionChangesTheTextAndCanBeUndone)
{
    HWND edit = Make(ES_AUTOHSCROLL);
    SetWindowText(edit, "one two");
    // Characters 4 to 7 are "two". The five letters of "three" replace them, which leaves the
    // caret at 4 + 5 = 9.
    SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(4, 7));
    // SetWindowText has already notified once; without this the later check would see that pair as
    // well.
    m_recorder.Take();
    SendMessage(edit, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>("three"));
    EXPECT_EQ(Text(edit), "one three");
    EXPECT_EQ(Selection(edit), MAKELRESULT(9, 9));
    EXPECT_THAT(m_recorder.Take(), ElementsAre(Command(kEdit, EN_UPDATE), Command(kEdit, EN_CHANGE)));
    EXPECT_TRUE(SendMessage(edit, EM_GETMODIFY, 0, 0));
    EXPECT_TRUE(SendMessage(edit, EM_CANUNDO, 0, 0));
    SendMessage(edit, EM_UNDO, 0, 0);
    EXPECT_EQ(Text(edit), "one two");
    // Emptying the buffer must leave nothing to undo, even just after an undo.
    SendMessage(edit, EM_EMPTYUNDOBUFFER, 0, 0);
    EXPECT_FALSE(SendMessage(edit, EM_CANUNDO, 0, 0));
    SendMessage(edit, EM_SETMODIFY, FALSE, 0);
    EXPECT_FALSE(SendMessage(edit, EM_GETMODIFY, 0, 0));
}

TEST_F(EditTest, TypingInsertsAtTheCaretAndBackspaceTakesOut)
{
    HWND edit = Make(ES_AUTOHSCROLL);
    SetFocus(edit);
    m_recorder.Take();
    // "midi" loses two characters to the backspaces, leaving "mi", and "dI" then makes "midI".
    Type(edit, "midi\b\bdI");
    EXPECT_EQ(Text(edit), "midI");
    // Selects "mid", so the typed "x" replaces three characters instead of being inserted.
    SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(0, 3));
    Type(edit, "x");
    EXPECT_EQ(Text(edit), "xI");
    Type(edit, "\t\r");
    EXPECT_EQ(Text(edit), "xI") << "a single line takes no tab or line break";
}

TEST_F(EditTest, UpperAndLowerCaseStylesConvertWhatComesIn)
{
    HWND upper = Make(ES_AUTOHSCROLL | ES_UPPERCASE);
    Type(upper, "Abc");
    EXPECT_EQ(Text(upper), "ABC");
    HWND lower = Make(ES_AUTOHSCROLL | ES_LOWERCASE);
    // The conversion applies to text set by the program as well as to typed characters, so one
    // edit is typed into and the other is set.
    SetWindowText(lower, "MiXeD");
    EXPECT_EQ(Text(lower), "mixed");
}

TEST_F(EditTest, TheLimitRefusesWhatWouldPassItWithEnMaxText)
{
    HWND edit = Make(ES_AUTOHSCROLL);
    SendMessage(edit, EM_LIMITTEXT, 4, 0);
    Type(edit, "12345");
    EXPECT_EQ(Text(edit), "1234");
    // The fifth character is refused, so EN_MAXTEXT is the last thing recorded, after the
    // notifications of the four that went in.
    EXPECT_THAT(m_recorder.Take().back(), Command(kEdit, EN_MAXTEXT));
    // Replacing "4" frees one place: three characters stay, the limit is four, so just the "a" of
    // "abc" goes in.
    SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(3, 4));
    SendMessage(edit, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>("abc"));
    EXPECT_EQ(Text(edit), "123a") << "only what fits goes in";
}

TEST_F(EditTest, WithoutAutoHScrollTheTextMustFitTheBox)
{
    HWND edit = Make(0, 40);
    Type(edit, "a long line that cannot fit");
    std::string text = Text(edit);
    EXPECT_FALSE(text.empty());
    // The whole string has 27 characters. The test asks for fewer but more than none, because the
    // exact number depends on the font's widths.
    EXPECT_LT(text.size(), 27u);
    EXPECT_THAT(m_recorder.Take().back(), Command(kEdit, EN_MAXTEXT));
}

TEST_F(EditTest, AReadOnlyEditRefusesTypingButTakesTheProgramsText)
{
    HWND edit = Make(ES_AUTOHSCROLL | ES_READONLY);
    Type(edit, "x");
    EXPECT_EQ(Text(edit), "");
    SetWindowText(edit, "shown");
    EXPECT_EQ(Text(edit), "shown");
    SendMessage(edit, EM_SETREADONLY, FALSE, 0);
    Type(edit, "!");
    // SetWindowText left the caret at 0, so the first character accepted after read-only is lifted
    // lands in front.
    EXPECT_EQ(Text(edit), "!shown");
}

TEST_F(EditTest, APasswordEditKeepsItsTextButShowsStars)
{
    HWND edit = Make(ES_AUTOHSCROLL | ES_PASSWORD);
    // The star is there from the style alone, with no character set by the test. GetWindowText
    // still gives the real text.
    EXPECT_EQ(SendMessage(edit, EM_GETPASSWORDCHAR, 0, 0), '*');
    Type(edit, "secret");
    EXPECT_EQ(Text(edit), "secret");
}

TEST_F(EditTest, KeysMoveTheCaretAndShiftSelects)
{
    HWND edit = Make(ES_AUTOHSCROLL);
    SetWindowText(edit, "hello world");
    SetFocus(edit);
    SendMessage(edit, WM_KEYDOWN, VK_END, 0);
    EXPECT_EQ(Selection(edit), MAKELRESULT(11, 11));
    // Left goes from 11 to 10, and Delete then takes the "d" after the caret, leaving ten
    // characters with the caret at their end.
    SendMessage(edit, WM_KEYDOWN, VK_LEFT, 0);
    SendMessage(edit, WM_KEYDOWN, VK_DELETE, 0);
    EXPECT_EQ(Text(edit), "hello worl");
    // Shift goes in as desktop input and is pumped before Home is sent, so that it counts as held
    // when the edit handles the key. The release below needs the same pump.
    m_desktop.Key(m_desktop.ElapsedMs(), VK_SHIFT, true);
    PumpDialog(m_parent);
    SendMessage(edit, WM_KEYDOWN, VK_HOME, 0);
    EXPECT_EQ(Selection(edit), MAKELRESULT(0, 10));
    m_desktop.Key(m_desktop.ElapsedMs(), VK_SHIFT, false);
    PumpDialog(m_parent);
    // The selection was made backwards, with the moving end at 0. Right goes to its far end, 10,
    // and not to one past the moving end.
    SendMessage(edit, WM_KEYDOWN, VK_RIGHT, 0);
    EXPECT_EQ(Selection(edit), MAKELRESULT(10, 10)) << "a plain arrow collapses a selection to its end";
}

TEST_F(EditTest, TheMouseSetsTheCaretAndADoubleClickTakesAWord)
{
    HWND edit = Make(ES_AUTOHSCROLL);
    SetWindowText(edit, "play list");
    m_recorder.Take();
    RECT client;
    GetClientRect(edit, &client);
    // A point near the right edge, beyond the nine characters, must put the caret after the last
    // one.
    LPARAM end = MAKELPARAM(static_cast<WORD>(client.right - 2), 5);
    SendMessage(edit, WM_LBUTTONDOWN, MK_LBUTTON, end);
    SendMessage(edit, WM_LBUTTONUP, 0, end);
    EXPECT_EQ(GetFocus(), edit);
    EXPECT_EQ(Selection(edit), MAKELRESULT(9, 9));
    // A point inside "play" selects 0 to 4, without the space that follows the word.
    SendMessage(edit, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(4, 5));
    EXPECT_EQ(Selection(edit), MAKELRESULT(0, 4));
    // The first click brings the focus and the double click brings no second EN_SETFOCUS.
    // Selecting is not a change, so no EN_CHANGE either.
    EXPECT_THAT(m_recorder.Take(), ElementsAre(Command(kEdit, EN_SETFOCUS)));
}

TEST_F(EditTest, AMultiLineEditCountsAndReadsItsLines)
{
    HWND edit = Make(ES_MULTILINE | ES_AUTOHSCROLL | ES_AUTOVSCROLL, 200, 60);
    // Each line break counts as two characters: the lines start at 0, 7, 20 and 22, and the third
    // is empty.
    SetWindowText(edit, "first\r\nsecond line\r\n\r\nlast");
    EXPECT_EQ(SendMessage(edit, EM_GETLINECOUNT, 0, 0), 4);
    EXPECT_EQ(SendMessage(edit, EM_LINEINDEX, 1, 0), 7);
    EXPECT_EQ(SendMessage(edit, EM_LINEINDEX, 4, 0), -1);
    // EM_LINELENGTH takes a character position, not a line number: 8 lies in the second line,
    // whose length is 11.
    EXPECT_EQ(SendMessage(edit, EM_LINELENGTH, 8, 0), 11);
    EXPECT_EQ(SendMessage(edit, EM_LINEFROMCHAR, 20, 0), 2);
    char line[16] {};
    WORD room = sizeof line;
    // EM_GETLINE reads the room available from the first word of the buffer, so it has to be
    // written there before the call. The result is taken by its length, without counting on a
    // terminator.
    std::memcpy(line, &room, sizeof room);
    EXPECT_EQ(SendMessage(edit, EM_GETLINE, 1, reinterpret_cast<LPARAM>(line)), 11);
    EXPECT_EQ(std::string(line, 11), "second line");
    // Puts the caret at the end of "first". Enter adds a line there, and a single backspace must
    // take out both characters of the break.
    SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(5, 5));
    Type(edit, "\r");
    EXPECT_EQ(SendMessage(edit, EM_GETLINECOUNT, 0, 0), 5);
    SendMessage(edit, WM_CHAR, '\b', 0);
    EXPECT_EQ(SendMessage(edit, EM_GETLINECOUNT, 0, 0), 4) << "a line break goes as one";
}

TEST_F(EditTest, AMultiLineEditWithoutAutoHScrollWrapsAtWords)
{
    HWND edit = Make(ES_MULTILINE, 60, 80);
    SetWindowText(edit, "one two three four five six");
    EXPECT_GT(SendMessage(edit, EM_GETLINECOUNT, 0, 0), 2);
    // The second line starts at a later character although the text holds no break, so the break
    // comes from wrapping alone.
    EXPECT_EQ(SendMessage(edit, EM_LINEINDEX, 1, 0) > 0, true);
    char text[64] {};
    GetWindowText(edit, text, sizeof text);
    EXPECT_STREQ(text, "one two three four five six") << "wrapping adds nothing to the text";
}

TEST_F(EditTest, TheDialogCodeAsksForCharactersArrowsAndSelection)
{
    HWND single = Make(ES_AUTOHSCROLL);
    EXPECT_EQ(SendMessage(single, WM_GETDLGCODE, 0, 0), DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS);
    HWND multi = Make(ES_MULTILINE | ES_WANTRETURN, 100, 40);
    // The edit is asked about one particular message, passed in lParam. Enter is claimed with
    // ES_WANTRETURN; without it the key is left to the dialog.
    MSG enter = MessageFor(multi, WM_KEYDOWN, VK_RETURN);
    EXPECT_TRUE(SendMessage(multi, WM_GETDLGCODE, 0, reinterpret_cast<LPARAM>(&enter)) & DLGC_WANTALLKEYS);
    EXPECT_FALSE(SendMessage(Make(ES_MULTILINE, 100, 40), WM_GETDLGCODE, 0, reinterpret_cast<LPARAM>(&enter)) & DLGC_WANTALLKEYS);
}

TEST_F(EditTest, FocusChangesAreNotified)
{
    HWND edit = Make(ES_AUTOHSCROLL);
    SetFocus(edit);
    // Moving the focus to the parent is what makes the edit send EN_KILLFOCUS.
    SetFocus(m_parent);
    EXPECT_THAT(m_recorder.Take(), ElementsAre(Command(kEdit, EN_SETFOCUS), Command(kEdit, EN_KILLFOCUS)));
}

} // namespace
