/*
 * Checks the core's message box calls by what reaches the test desktop, which records the text,
 * caption, style and owner of each box shown. A suppressed call leaves no record and returns a
 * default answer instead. Suppression is driven by the DisableWarnings section of KESMO.INI, which
 * tests write before the call, with one key per message number. Tests that must look while a box
 * is up install a responder and remove it themselves, and allocation faults are switched on only
 * around the calls that have to cope with them.
 */
#include "CoreTest.h"

#include "sequencer/core/MessageBoxes.h"

#include "platform/AllocationFaults.h"
#include "platform/Input.h"
#include "platform/MessageBox.h"
#include "platform/Multimedia.h"
#include "platform/testing/MessageBoxResponder.h"

#include <functional>
#include <ostream>
#include <string>

namespace {

using MessageBoxesTest = CoreTest;

// A button set and the answer a suppressed box gives for it.
struct SuppressedCase {
    UINT style;
    int answer;
};

void PrintTo(const SuppressedCase& c, std::ostream* os)
{
    *os << "style " << c.style;
}

class SuppressedBoxTest : public CoreTest, public ::testing::WithParamInterface<SuppressedCase> { };

// The icon bits are mixed into the style, so the answer has to be picked from the button bits
// alone.
TEST_P(SuppressedBoxTest, AnswersItsDefaultWithoutShowing)
{
    WriteKesmoIni(m_desktop, "[DisableWarnings]\r\ndisable11380=true\r\n");
    EXPECT_EQ(
        MessageBoxId(m_mainWindow, 11380, GetParam().style | MB_ICONQUESTION, MBO_SUPPRESSIBLE), GetParam().answer);
    EXPECT_TRUE(m_desktop.MessageBoxes().empty());
}

// The affirmative button stands in for the user where the set has OK or Yes. The two sets with
// Retry have no such default and give 0.
INSTANTIATE_TEST_SUITE_P(ButtonSets, SuppressedBoxTest,
    ::testing::Values(SuppressedCase { MB_OK, IDOK }, SuppressedCase { MB_OKCANCEL, IDOK },
        SuppressedCase { MB_YESNO, IDYES }, SuppressedCase { MB_YESNOCANCEL, IDYES },
        SuppressedCase { MB_ABORTRETRYIGNORE, 0 }, SuppressedCase { MB_RETRYCANCEL, 0 }));

// The value is not read as a yes or no: "no" suppresses as well as "true", and only an empty value
// lets the box through. The options are 0 here, so an existing key counts even when the call does
// not offer the switch.
TEST_F(MessageBoxesTest, AnyTextInTheKeySuppressesOnlyThatMessage)
{
    WriteKesmoIni(m_desktop, "[DisableWarnings]\r\ndisable11377=no\r\ndisable11376=\r\n");
    EXPECT_EQ(MessageBoxId(m_mainWindow, 11377, MB_ICONEXCLAMATION, 0), IDOK);
    EXPECT_TRUE(m_desktop.MessageBoxes().empty());
    m_desktop.QueueMessageBoxAnswer(IDOK);
    EXPECT_EQ(MessageBoxId(m_mainWindow, 11376, MB_ICONEXCLAMATION, 0), IDOK);
    ASSERT_EQ(m_desktop.MessageBoxes().size(), 1u);
}

TEST_F(MessageBoxesTest, StringBoxShowsTheStringCaptionedWithTheProduct)
{
    // IDNO differs from the default of a suppressed Yes/No box, so getting it back proves that the
    // answer came from the box.
    m_desktop.QueueMessageBoxAnswer(IDNO);
    EXPECT_EQ(MessageBoxId(m_mainWindow, 11380, MB_YESNO | MB_ICONQUESTION, 0), IDNO);
    ASSERT_EQ(m_desktop.MessageBoxes().size(), 1u);
    const auto& box = m_desktop.MessageBoxes()[0];
    EXPECT_EQ(box.text, "Selected MIDI configuration is not responding.\nWould you like to change it?");
    EXPECT_EQ(box.caption, "MIDI Kesmotron");
    EXPECT_EQ(box.style, MB_YESNO | MB_ICONQUESTION);
    EXPECT_EQ(box.owner, m_mainWindow);
}

TEST_F(MessageBoxesTest, CurrentBoxIsKnownOnlyWhileItIsUp)
{
    // The state is current only during the box, so its fields are copied inside the responder;
    // afterwards the pointer is merely compared with null.
    const MessageBoxState* seen = nullptr;
    UINT seenOptions = 0;
    UINT seenNumber = 0;
    platform::testing::SetMessageBoxResponder([&](const platform::testing::MessageBoxCall&) {
        seen = CurrentMessageBox();
        seenOptions = seen ? seen->options : 0;
        seenNumber = seen ? seen->messageNumber : 0;
        return IDOK;
    });
    EXPECT_EQ(MessageBoxText(HWND(), "Hello", MB_OK, MBO_SUPPRESSIBLE, 11329), IDOK);
    platform::testing::SetMessageBoxResponder(nullptr);
    EXPECT_NE(seen, nullptr);
    EXPECT_EQ(seenOptions, MBO_SUPPRESSIBLE);
    EXPECT_EQ(seenNumber, 11329u);
    EXPECT_EQ(CurrentMessageBox(), nullptr);
}

// The capture has to be released while the box is up, or mouse input would keep going to the
// window beneath, and it must be back with its former holder, as must the focus, once the box has
// closed.
TEST_F(MessageBoxesTest, BoxTakesTheMouseFromAWindowThatHoldsFocusAndCapture)
{
    SetFocus(m_mainWindow);
    SetCapture(m_mainWindow);
    HWND captureDuringBox;
    platform::testing::SetMessageBoxResponder([&](const platform::testing::MessageBoxCall&) {
        captureDuringBox = GetCapture();
        return IDOK;
    });
    MessageBoxText(m_mainWindow, "Hello", MB_OK, 0, 0);
    platform::testing::SetMessageBoxResponder(nullptr);
    EXPECT_EQ(captureDuringBox, HWND());
    EXPECT_EQ(GetCapture(), m_mainWindow);
    EXPECT_EQ(GetFocus(), m_mainWindow);
    ReleaseCapture();
}

TEST_F(MessageBoxesTest, FormattedBoxTakesStringsAndNumbersAtTheirOwnWidth)
{
    // Variable arguments are not converted to fit the format, so a wider integer passed as it is
    // would not match an int conversion; the cast at the call makes it fit.
    const long long wide = 12; // narrowed by the caller to what the conversion takes
    MessageBoxFormat(m_mainWindow, MB_ICONEXCLAMATION, 11448, kProductName, 1, static_cast<int>(wide));
    MessageBoxFormat(m_mainWindow, MB_ICONEXCLAMATION, 11355, std::string("C:\\SONGS\\A.MID").c_str());
    ASSERT_EQ(m_desktop.MessageBoxes().size(), 2u);
    EXPECT_EQ(m_desktop.MessageBoxes()[0].text, "MIDI Kesmotron requires FADRO.DLL version 1.12.");
    EXPECT_EQ(m_desktop.MessageBoxes()[0].style, MB_ICONEXCLAMATION);
    EXPECT_EQ(m_desktop.MessageBoxes()[1].text, "Cannot find C:\\SONGS\\A.MID.");
}

// The limit applies to the finished text, not to the argument. At 255 characters the box still
// appears, but with no text rather than a shortened one, and a text of 3000 is treated the same
// way.
TEST_F(MessageBoxesTest, FormattedTextLongerThan254CharactersIsLeftEmpty)
{
    const std::string fits(241, 'x'); // "Cannot find " + 241 + "." is 254 characters
    const std::string tooLong(242, 'x');
    MessageBoxFormat(m_mainWindow, MB_OK, 11355, fits.c_str());
    MessageBoxFormat(m_mainWindow, MB_OK, 11355, tooLong.c_str());
    MessageBoxFormat(m_mainWindow, MB_OK, 11355, std::string(3000, 'y').c_str());
    ASSERT_EQ(m_desktop.MessageBoxes().size(), 3u);
    EXPECT_EQ(m_desktop.MessageBoxes()[0].text.size(), 254u);
    EXPECT_EQ(m_desktop.MessageBoxes()[1].text, "");
    EXPECT_EQ(m_desktop.MessageBoxes()[2].text, "");
}

// One formatting call, kept as a function so that the test can make it twice, with the key that
// suppresses it and the text it shows.
struct FormatFormCase {
    const char* name;
    std::function<int(HWND)> show;
    const char* suppressionKey;
    std::string text;
};

void PrintTo(const FormatFormCase& c, std::ostream* os)
{
    *os << c.name;
}

class FormatFormTest : public CoreTest, public ::testing::WithParamInterface<FormatFormCase> { };

// The first call runs before the key exists and must show its box; the same call after the key is
// written must answer IDOK and leave the count at 1.
TEST_P(FormatFormTest, ShowsTheTextAndIsSuppressedByItsMessageNumber)
{
    GetParam().show(m_mainWindow);
    ASSERT_EQ(m_desktop.MessageBoxes().size(), 1u);
    EXPECT_EQ(m_desktop.MessageBoxes()[0].text, GetParam().text);
    WriteKesmoIni(m_desktop, std::string("[DisableWarnings]\r\n") + GetParam().suppressionKey + "=true\r\n");
    EXPECT_EQ(GetParam().show(m_mainWindow), IDOK);
    EXPECT_EQ(m_desktop.MessageBoxes().size(), 1u) << "the second one is suppressed";
}

INSTANTIATE_TEST_SUITE_P(Forms, FormatFormTest,
    ::testing::Values(
        FormatFormCase { "string with options",
            [](HWND owner) { return MessageBoxFormatOptions(owner, MB_OK, MBO_SUPPRESSIBLE, 11355, "A.MID"); },
            "disable11355", "Cannot find A.MID." },
        FormatFormCase { "format text",
            [](HWND owner) {
                // The number 42 serves only as the suppression key, since the text comes from the
                // format passed in and not from the string table.
                return MessageBoxFormatText(owner, MB_OK, MBO_SUPPRESSIBLE, 42, "%s has %d tracks", "A.MID", 3);
            },
            "disable42", "A.MID has 3 tracks" },
        FormatFormCase { "format text too long",
            [](HWND owner) { return MessageBoxFormatText(owner, MB_OK, 0, 43, std::string(255, 'x').c_str()); },
            "disable43", "" }));

// This form takes no options and does not use its string number as the key: string 11449 is
// silenced by disable0, and so is any other box shown through it.
TEST_F(MessageBoxesTest, FormattedBoxesShareTheSuppressionKeyOfMessageZero)
{
    WriteKesmoIni(m_desktop, "[DisableWarnings]\r\ndisable0=true\r\n");
    EXPECT_EQ(MessageBoxFormat(m_mainWindow, MB_YESNO, 11449, kProductName), IDYES);
    EXPECT_TRUE(m_desktop.MessageBoxes().empty());
}

TEST_F(MessageBoxesTest, OutOfMemoryBoxNeedsNoMemory)
{
    // Allocations fail from the first one on, so the box has to work with a text that was loaded
    // beforehand. The faults end before the checks, leaving only the box to run under them.
    platform::testing::FailAllocationsFrom(1);
    OutOfMemoryBox(m_mainWindow);
    platform::testing::ResetAllocationFaults();
    ASSERT_EQ(m_desktop.MessageBoxes().size(), 1u);
    const auto& box = m_desktop.MessageBoxes()[0];
    EXPECT_EQ(box.text, "Not enough memory to perform operation.\nTry closing other applications.");
    EXPECT_EQ(box.caption, "MIDI Kesmotron");
    EXPECT_EQ(box.style, MB_SYSTEMMODAL | MB_ICONHAND);
}

// Covers three ways to be without the text: freed, not found in the module, and found but not
// storable. A failed preload returns false and shows no box, so the single box recorded is the one
// from the call after the freeing.
TEST_F(MessageBoxesTest, OutOfMemoryTextThatWasNotLoadedLeavesTheBoxEmpty)
{
    FreeOutOfMemoryText();
    OutOfMemoryBox(m_mainWindow);
    m_client->instance = HINSTANCE(); // a module without the string
    EXPECT_FALSE(PreloadOutOfMemoryText());
    platform::testing::FailAllocationsFrom(1);
    // With the right module back, only the failing allocation can make the next preload return
    // false.
    m_client->instance = m_texts;
    EXPECT_FALSE(PreloadOutOfMemoryText()); // the copy cannot be kept
    platform::testing::ResetAllocationFaults();
    ASSERT_EQ(m_desktop.MessageBoxes().size(), 1u);
    EXPECT_EQ(m_desktop.MessageBoxes()[0].text, "");
}

TEST_F(MessageBoxesTest, DriverErrorBoxesShowTheDriversText)
{
    // The expected texts are fetched from the multimedia calls themselves, so the test does not
    // depend on their wording.
    char outText[MAXERRORLENGTH] = "";
    midiOutGetErrorText(MMSYSERR_ALLOCATED, outText, sizeof outText);
    char inText[MAXERRORLENGTH] = "";
    midiInGetErrorText(MMSYSERR_NODRIVER, inText, sizeof inText);
    MidiOutErrorBox(m_mainWindow, MMSYSERR_ALLOCATED, "Synth ");
    // A null caption falls back to the product name, while a given one is used as it is, trailing
    // blank included.
    MidiInErrorBox(m_mainWindow, MMSYSERR_NODRIVER, nullptr);
    ASSERT_EQ(m_desktop.MessageBoxes().size(), 2u);
    EXPECT_EQ(m_desktop.MessageBoxes()[0].text, outText);
    EXPECT_EQ(m_desktop.MessageBoxes()[0].caption, "Synth ");
    EXPECT_EQ(m_desktop.MessageBoxes()[0].style, MB_ICONEXCLAMATION);
    EXPECT_EQ(m_desktop.MessageBoxes()[1].text, inText);
    EXPECT_EQ(m_desktop.MessageBoxes()[1].caption, "MIDI Kesmotron");
}

struct TrimCase {
    const char* text;
    const char* trimmed;
};

void PrintTo(const TrimCase& c, std::ostream* os)
{
    *os << "\"" << c.text << "\"";
}

class TrimTest : public ::testing::TestWithParam<TrimCase> { };

TEST_P(TrimTest, RemovesTrailingWhiteSpaceOnly)
{
    // Trimming writes into the buffer, so it works on a copy. The comparison goes through c_str
    // because the string object keeps its old length and only the terminator moves.
    std::string text = GetParam().text;
    TrimTrailingBlanks(text.data());
    EXPECT_STREQ(text.c_str(), GetParam().trimmed);
}

// A text of blanks only shrinks to nothing, and an empty one must not be read before its start.
// Leading and inner blanks stay.
INSTANTIATE_TEST_SUITE_P(Names, TrimTest,
    ::testing::Values(TrimCase { "MPU-401  ", "MPU-401" }, TrimCase { "   ", "" }, TrimCase { "", "" },
        TrimCase { " Synth \t\r\n\v\f", " Synth" }, TrimCase { "Mapper", "Mapper" }, TrimCase { "a b", "a b" }));

} // namespace
