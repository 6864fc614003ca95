/*
 * Finds the text for a multimedia error code and copies it into a caller's buffer. Driver texts
 * sit in one process-wide map that SetDriverErrorText and ForgetDriverErrorTexts change;
 * CopyErrorText consults it along with the built-in table.
 */
#include "mm/ErrorTexts.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace platform::mm {

namespace {

    // Null stands for a code without a built-in text. The returned literals last as long as the
    // program, so callers need not copy them.
    const char* StandardText(MMRESULT error)
    {
        switch (error) {
        case MMSYSERR_NOERROR:
            return "The command completed without an error.";
        case MMSYSERR_ERROR:
            return "The device reported an error it did not specify.";
        case MMSYSERR_BADDEVICEID:
            return "The device number is out of range.";
        case MMSYSERR_NOTENABLED:
            return "The driver is not enabled.";
        case MMSYSERR_ALLOCATED:
            return "The device is already in use by another program. Close that program and try again.";
        case MMSYSERR_INVALHANDLE:
            return "The device handle is not valid.";
        case MMSYSERR_NODRIVER:
            return "No driver is installed for this device.";
        case MMSYSERR_NOMEM:
            return "There is not enough memory for the device. Close some programs and try again.";
        case MMSYSERR_NOTSUPPORTED:
            return "The device does not support this function.";
        case MMSYSERR_BADERRNUM:
            return "The error number is not known to the system.";
        case MMSYSERR_INVALFLAG:
            return "A flag passed to the device is not valid.";
        case MMSYSERR_INVALPARAM:
            return "A parameter passed to the device is not valid.";
        case WAVERR_BADFORMAT:
            return "The device cannot play this wave format.";
        case WAVERR_STILLPLAYING:
            return "The device is still playing buffers.";
        case WAVERR_UNPREPARED:
            return "The wave buffer was not prepared.";
        case WAVERR_SYNC:
            return "The device is synchronous and cannot be opened without the sync flag.";
        case MIDIERR_UNPREPARED:
            return "The MIDI buffer was not prepared.";
        case MIDIERR_STILLPLAYING:
            return "The MIDI device is still playing buffers.";
        case MIDIERR_NOMAP:
            return "The MIDI Mapper has no current setup. Choose one in the MIDI Mapper's settings.";
        case MIDIERR_NOTREADY:
            return "The MIDI port is busy. Wait and try again.";
        case MIDIERR_NODEVICE:
            return "The MIDI setup names a device that is not installed.";
        case MIDIERR_INVALIDSETUP:
            return "The MIDI setup is damaged. Restore it or choose another.";
        default:
            return nullptr;
        }
    }

    // The map is built on first use, and later calls get the same one.
    std::map<MMRESULT, std::string>& DriverTexts()
    {
        static std::map<MMRESULT, std::string> texts;
        return texts;
    }

} // namespace

MMRESULT CopyErrorText(MMRESULT error, LPSTR text, UINT size)
{
    // Size 0 has to stop here, since size - 1u below would wrap to a huge length and the copy
    // would lose its bound.
    if (!text || size == 0)
        return MMSYSERR_INVALPARAM;
    const char* found = StandardText(error);
    // Looked up second, so a driver's text replaces the standard one for the same code. The
    // pointer leads into the map's own string and holds only while that entry is unchanged, which
    // covers the copy below.
    if (auto it = DriverTexts().find(error); it != DriverTexts().end())
        found = it->second.c_str();
    // The buffer still gets an empty string, so a caller that ignores the error does not show
    // leftover bytes.
    if (!found) {
        text[0] = '\0';
        return MMSYSERR_BADERRNUM;
    }
    // A text too long is cut without an error: with size 10, "The driver is not enabled." comes
    // out as "The drive", nine characters and the NUL.
    size_t length = std::min<size_t>(std::strlen(found), size - 1u);
    std::memcpy(text, found, length);
    text[length] = '\0';
    return MMSYSERR_NOERROR;
}

void SetDriverErrorText(MMRESULT error, const std::string& text)
{
    // An empty text is never stored, so the code falls back to its standard text, or to
    // MMSYSERR_BADERRNUM if it has none. Erasing a code that has no entry does nothing.
    if (text.empty())
        DriverTexts().erase(error);
    else
        DriverTexts()[error] = text;
}

void ForgetDriverErrorTexts()
{
    // Standard texts that a driver had replaced show again after this.
    DriverTexts().clear();
}

} // namespace platform::mm
