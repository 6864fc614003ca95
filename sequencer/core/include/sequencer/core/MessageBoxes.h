#pragma once
// The sequencer's message boxes: captioned with the product name, owned by the caller's window, texts
// from the program's string table, and suppressible: a box whose message the user chose not to see
// again answers its default button without being shown. The out-of-memory box needs no memory.
//
// Task code only: a box waits for the user.

#include "platform/Types.h"

#include <concepts>
#include <type_traits>

inline constexpr char kProductName[] = "MIDI Kesmotron";

inline constexpr UINT IDS_OUT_OF_MEMORY = 11372;
inline constexpr UINT IDS_DONT_DISPLAY = 11534;

// Options of a box.
inline constexpr UINT MBO_SUPPRESSIBLE = 0x0001; // offer "Don't display this message in the future."

// The box being shown; reachable through CurrentMessageBox while it is up.
struct MessageBoxState {
    HWND box; // the box's window, once its creation has been seen
    HWND checkBox; // the "Don't display" switch, when offered
    UINT options = 0; // MBO_ bits
    UINT messageNumber = 0; // string number of the text, 0 for none; names the suppression key
    HHOOK hook; // the hook that watches for the box's creation
    LRESULT (*savedProcedure)(HWND, UINT, WPARAM, LPARAM) = nullptr; // the box's own procedure while subclassed
    MessageBoxState* outer = nullptr; // the box this one is shown over, null for none
};

// Null while no box is up. A box shown while another is up, as a close that comes during a question
// shows, is current until it goes; then the box it was shown over is current again.
[[nodiscard]] MessageBoxState* CurrentMessageBox();

// The string `stringId` (at most 127 characters), with that number as the message number.
int MessageBoxId(HWND owner, UINT stringId, UINT style, UINT options);
int MessageBoxText(HWND owner, LPCSTR text, UINT style, UINT options, UINT messageNumber);
// The common entry: makes a fresh state the current box for the time of SuppressibleMessageBox.
int AppMessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT style, UINT options, UINT messageNumber);
int SuppressibleMessageBox(
    MessageBoxState& state, HWND owner, LPCSTR text, LPCSTR caption, UINT style, UINT options, UINT messageNumber);

// What a suppressed box answers: IDOK for MB_OK and MB_OKCANCEL, IDYES for MB_YESNO and
// MB_YESNOCANCEL, 0 for the other button sets.
[[nodiscard]] int SuppressedAnswer(UINT style);

// Formatting arguments travel at their native width: a string as a pointer, a number as an int or,
// for the "%l" conversions, as a 32-bit LONG or DWORD.
template <class T>
concept MessageArgument = std::same_as < std::decay_t<T>,
const char* >
    || std::same_as<std::decay_t<T>,
        char*> || (std::integral<std::decay_t<T>> && sizeof(std::decay_t<T>) <= sizeof(int32_t));

// Shows a formatted string with no options and message number 0; takes the values already widened.
// The string id is int-wide: the parameter before the variable ones must not be one that promotes.
int MessageBoxFormatArgs(HWND owner, UINT style, unsigned stringId, ...);
// The same with options, the string number being the message number.
int MessageBoxFormatOptionsArgs(HWND owner, UINT style, UINT options, unsigned stringId, ...);
// The same with a format text in place of a string, with options and a message number.
int MessageBoxFormatTextArgs(HWND owner, UINT style, UINT options, UINT messageNumber, LPCSTR format, ...);

// Integers reach the variadic calls as int, or as 32-bit values for the %l conversions, whatever
// narrower type the caller held.
template <MessageArgument T> auto WidenMessageArgument(T value)
{
    if constexpr (std::integral<T>) {
        if constexpr (sizeof(T) < sizeof(int))
            return static_cast<int>(value);
        else
            return value;
    } else {
        return static_cast<const char*>(value);
    }
}

// Formats string `stringId` with the arguments (wsprintf conversions). A format or result longer than
// 254 characters leaves the box's text empty.
template <MessageArgument... Args> int MessageBoxFormat(HWND owner, UINT style, UINT stringId, Args... args)
{
    return MessageBoxFormatArgs(owner, style, stringId, WidenMessageArgument(args)...);
}

template <MessageArgument... Args>
int MessageBoxFormatOptions(HWND owner, UINT style, UINT options, UINT stringId, Args... args)
{
    return MessageBoxFormatOptionsArgs(owner, style, options, stringId, WidenMessageArgument(args)...);
}

template <MessageArgument... Args>
int MessageBoxFormatText(HWND owner, UINT style, UINT options, UINT messageNumber, LPCSTR format, Args... args)
{
    return MessageBoxFormatTextArgs(owner, style, options, messageNumber, format, WidenMessageArgument(args)...);
}

// The out-of-memory box, system modal with the stop icon. Its text is loaded at start-up, so showing
// it allocates nothing.
int OutOfMemoryBox(HWND owner);
// FALSE when the text could not be loaded or kept; the box then shows no text.
BOOL PreloadOutOfMemoryText();
void FreeOutOfMemoryText();

// The driver's text for a MIDI error, captioned with `caption` or, when null, the product name.
int MidiInErrorBox(HWND owner, UINT error, LPCSTR caption);
int MidiOutErrorBox(HWND owner, UINT error, LPCSTR caption);

// Removes trailing white space in place; device names are trimmed before they are compared.
void TrimTrailingBlanks(LPSTR text);
