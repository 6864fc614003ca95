/*
 * Shows the program's message boxes, with text that is given, loaded from resources, formatted, or
 * fetched from the MIDI error functions. The paths meet in AppMessageBox, which links a new state
 * to the box already showing and makes it current, so that the window hook can find it.
 * SuppressibleMessageBox then either answers from a stored setting without showing anything, or
 * slows the display timer, watches for the box's window and hands over the mouse until the box
 * closes. The out-of-memory text is kept loaded separately.
 */
#include "sequencer/core/MessageBoxes.h"

#include "sequencer/core/DisplayTimer.h"
#include "sequencer/core/MessageBoxWindow.h"
#include "sequencer/core/SequencerClient.h"
#include "sequencer/core/SettingsStore.h"
#include "sequencer/core/TaskHeap.h"

#include "engine/EngineClient.h"
#include "platform/Input.h"
#include "platform/MessageBox.h"
#include "platform/Messages.h"
#include "platform/Multimedia.h"
#include "platform/Resources.h"
#include "platform/Strings.h"

#include <cstdarg>
#include <cstring>

namespace {

MessageBoxState* g_currentBox = nullptr;
char* g_outOfMemoryText = nullptr;

// Texts loaded for a box.
constexpr int kBoxTextChars = 128;
constexpr int kFormatChars = 255;
constexpr int kMaxFormattedLength = 254;
constexpr int kOutOfMemoryChars = 256;
constexpr int kSuppressionChars = 10;

HINSTANCE ProgramInstance()
{
    const EngineClient* client = SequencerClient();
    return client ? client->instance : HINSTANCE();
}

// When the window with the focus also holds the mouse capture, the box takes the mouse for its time:
// the cursor is freed and the capture released, and both come back afterwards with the focus.
class MouseHandOver {
public:
    MouseHandOver()
    {
        const HWND focus = GetFocus();
        if (!focus || focus != GetCapture())
            return;
        m_window = focus;
        GetCursorPos(&m_cursor);
        GetClipCursor(&m_clip);
        ClipCursor(nullptr);
        ReleaseCapture();
    }
    ~MouseHandOver()
    {
        if (!m_window)
            return;
        SetCursorPos(m_cursor.x, m_cursor.y);
        ClipCursor(&m_clip);
        SetCapture(m_window);
        SetFocus(m_window);
    }
    MouseHandOver(const MouseHandOver&) = delete;
    MouseHandOver& operator=(const MouseHandOver&) = delete;

private:
    HWND m_window;
    POINT m_cursor;
    RECT m_clip;
};

using ErrorTextGetter = MMRESULT (*)(MMRESULT, LPSTR, UINT);

int DriverErrorBox(HWND owner, ErrorTextGetter getText, UINT error, LPCSTR caption)
{
    char text[MAXERRORLENGTH] = "";
    getText(error, text, sizeof text);
    return AppMessageBox(owner, text, caption ? caption : kProductName, MB_ICONEXCLAMATION, 0, 0);
}

} // namespace

MessageBoxState* CurrentMessageBox()
{
    return g_currentBox;
}

// A box that has been switched off answers as if its affirmative button had been pressed, so
// MB_YESNOCANCEL gives IDYES. Types not listed, such as MB_RETRYCANCEL, give 0, which is also what
// MessageBox returns on failure.
int SuppressedAnswer(UINT style)
{
    switch (style & MB_TYPEMASK) {
    case MB_OK:
    case MB_OKCANCEL:
        return IDOK;
    case MB_YESNO:
    case MB_YESNOCANCEL:
        return IDYES;
    default:
        return 0;
    }
}

int SuppressibleMessageBox(
    MessageBoxState& state, HWND owner, LPCSTR text, LPCSTR caption, UINT style, UINT options, UINT messageNumber)
{
    state.options = options;
    state.messageNumber = messageNumber;
    char suppressed[kSuppressionChars];
    // Any result above 0 counts as switched off; the stored value itself is not examined.
    if (ReadIndexedSetting(CFG_DISABLE, static_cast<int>(messageNumber), "", suppressed, sizeof suppressed) > 0)
        return SuppressedAnswer(style);
    // These three must be named objects, since temporaries would end with their own statements.
    // They are undone in reverse once the box has closed: the mouse returns first, then the hook
    // goes, and the timer is restored last.
    const DisplayTimerSlowdown slowdown;
    const MessageBoxWatch watch(state);
    const MouseHandOver mouse;
    return MessageBox(owner, text, caption, style);
}

int AppMessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT style, UINT options, UINT messageNumber)
{
    MessageBoxState state;
    state.outer = g_currentBox;
    g_currentBox = &state;
    const int answer = SuppressibleMessageBox(state, owner, text, caption, style, options, messageNumber);
    // The state lives in this call's frame, so the chain must drop it before returning, or the
    // hook would follow a dangling pointer.
    g_currentBox = state.outer;
    return answer;
}

int MessageBoxText(HWND owner, LPCSTR text, UINT style, UINT options, UINT messageNumber)
{
    return AppMessageBox(owner, text, kProductName, style, options, messageNumber);
}

int MessageBoxId(HWND owner, UINT stringId, UINT style, UINT options)
{
    char text[kBoxTextChars] = "";
    LoadString(ProgramInstance(), stringId, text, sizeof text);
    // The string's id doubles as the message number, so each text is switched off on its own.
    return MessageBoxText(owner, text, style, options, stringId);
}

namespace {

// Formats into a 255-character text and shows it; a format or result that does not fit leaves the
// text empty.
int ShowFormatted(
    HWND owner, UINT style, UINT options, UINT messageNumber, const char* format, bool formatFits, va_list arguments)
{
    // The formatter writes at most kMaxFormattedChars, so a result that does not fit shows here.
    char text[kMaxFormattedChars] = "";
    if (formatFits && wvsprintf(text, format, arguments) > kMaxFormattedLength)
        text[0] = '\0';
    return MessageBoxText(owner, text, style, options, messageNumber);
}

// The string as a format, with one more character than a fitting format may have to tell one that
// was cut short. False when it does not fit.
bool LoadFormat(UINT stringId, char (&format)[kFormatChars + 1])
{
    // The buffer holds 255 characters and the terminator: a string of 300 is cut to 255 and
    // refused, while one of 254 passes.
    return LoadString(ProgramInstance(), stringId, format, sizeof format) <= kMaxFormattedLength;
}

} // namespace

int MessageBoxFormatArgs(HWND owner, UINT style, unsigned stringId, ...)
{
    char format[kFormatChars + 1] = "";
    const bool fits = LoadFormat(stringId, format);
    va_list arguments;
    va_start(arguments, stringId);
    // With options 0 the box gets no don't-display switch.
    const int answer = ShowFormatted(owner, style, 0, 0, format, fits, arguments);
    va_end(arguments);
    return answer;
}

int MessageBoxFormatOptionsArgs(HWND owner, UINT style, UINT options, unsigned stringId, ...)
{
    char format[kFormatChars + 1] = "";
    const bool fits = LoadFormat(stringId, format);
    va_list arguments;
    va_start(arguments, stringId);
    const int answer = ShowFormatted(owner, style, options, stringId, format, fits, arguments);
    va_end(arguments);
    return answer;
}

int MessageBoxFormatTextArgs(HWND owner, UINT style, UINT options, UINT messageNumber, LPCSTR format, ...)
{
    // A null or overlong format still brings up a box, with empty text; 254 characters is the
    // longest accepted.
    const bool fits = format && std::strlen(format) <= static_cast<size_t>(kMaxFormattedLength);
    va_list arguments;
    va_start(arguments, format);
    const int answer = ShowFormatted(owner, style, options, messageNumber, fits ? format : "", fits, arguments);
    va_end(arguments);
    return answer;
}

// Loads the text ahead of need, since loading and copying it could fail once memory has run out.
// Repeated calls keep the first copy.
BOOL PreloadOutOfMemoryText()
{
    if (g_outOfMemoryText)
        return TRUE;
    char text[kOutOfMemoryChars] = "";
    if (LoadString(ProgramInstance(), IDS_OUT_OF_MEMORY, text, sizeof text) == 0)
        return FALSE;
    g_outOfMemoryText = TaskStrDup(text);
    return g_outOfMemoryText ? TRUE : FALSE;
}

void FreeOutOfMemoryText()
{
    TaskFree(g_outOfMemoryText);
    // Cleared so that a later preload loads it again and OutOfMemoryBox falls back to an empty
    // text instead of reading a freed block.
    g_outOfMemoryText = nullptr;
}

int OutOfMemoryBox(HWND owner)
{
    return MessageBoxText(owner, g_outOfMemoryText ? g_outOfMemoryText : "", MB_SYSTEMMODAL | MB_ICONHAND, 0, 0);
}

int MidiInErrorBox(HWND owner, UINT error, LPCSTR caption)
{
    return DriverErrorBox(owner, midiInGetErrorText, error, caption);
}

int MidiOutErrorBox(HWND owner, UINT error, LPCSTR caption)
{
    return DriverErrorBox(owner, midiOutGetErrorText, error, caption);
}

void TrimTrailingBlanks(LPSTR text)
{
    size_t length = std::strlen(text);
    // The length is tested first, so an empty or all-blank text is never read before its start;
    // "ab \n" shrinks from 4 characters to 2.
    while (length > 0 && std::strchr(" \t\n\v\f\r", text[length - 1]) != nullptr)
        --length;
    text[length] = '\0';
}
