#include "sequencer/core/MessageBoxes.h"

#include "sequencer/core/DisplayTimer.h"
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
    if (ReadIndexedSetting(CFG_DISABLE, static_cast<int>(messageNumber), "", suppressed, sizeof suppressed) > 0)
        return SuppressedAnswer(style);
    const DisplayTimerSlowdown slowdown;
    const MouseHandOver mouse;
    return MessageBox(owner, text, caption, style);
}

int AppMessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT style, UINT options, UINT messageNumber)
{
    MessageBoxState state;
    g_currentBox = &state;
    const int answer = SuppressibleMessageBox(state, owner, text, caption, style, options, messageNumber);
    g_currentBox = nullptr;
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
    return MessageBoxText(owner, text, style, options, stringId);
}

int MessageBoxFormatArgs(HWND owner, UINT style, unsigned stringId, ...)
{
    // One more character than a fitting format may have, to tell a format that was cut short.
    char format[kFormatChars + 1] = "";
    // The formatter writes at most kMaxFormattedChars, so a result that does not fit shows here.
    char text[kMaxFormattedChars] = "";
    if (LoadString(ProgramInstance(), static_cast<UINT>(stringId), format, sizeof format) <= kMaxFormattedLength) {
        va_list arguments;
        va_start(arguments, stringId);
        if (wvsprintf(text, format, arguments) > kMaxFormattedLength)
            text[0] = '\0';
        va_end(arguments);
    }
    return MessageBoxText(owner, text, style, 0, 0);
}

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
    while (length > 0 && std::strchr(" \t\n\v\f\r", text[length - 1]) != nullptr)
        --length;
    text[length] = '\0';
}
