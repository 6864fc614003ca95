#pragma once
// How a device opened by a program reports back: a function it calls, a window or task it posts to,
// or nothing, with the instance value the program gave at open. And the handle it is opened under.

#include "kernel/HandleValues.h"
#include "platform/Multimedia.h"

namespace platform::mm {

class ClientCallback {
public:
    ClientCallback() = default;
    // MMSYSERR_INVALFLAG for an unknown kind, MMSYSERR_INVALPARAM for a function kind without one.
    [[nodiscard]] static MMRESULT Check(DWORD flags, DWORD_PTR target);
    ClientCallback(DWORD flags, DWORD_PTR target, DWORD_PTR instance);

    // A function is called in the caller's context; a window or task gets a posted message whose
    // wParam is the device handle and lParam the first parameter.
    void Notify(WORD handle, UINT message, DWORD_PTR param1, DWORD_PTR param2) const;

private:
    DWORD m_kind = CALLBACK_NULL;
    DWORD_PTR m_target = 0;
    DWORD_PTR m_instance = 0;
};

// Gives `open` a new handle value for the device it opens; the value goes back when it fails.
template <class Handle, class Open> [[nodiscard]] MMRESULT OpenWithNewHandle(Handle& opened, Open open)
{
    opened = Handle(AllocateHandleValue());
    if (!opened)
        return MMSYSERR_NOMEM;
    if (MMRESULT error = open(opened)) {
        ReleaseHandleValue(opened.value);
        opened = Handle();
        return error;
    }
    return MMSYSERR_NOERROR;
}

} // namespace platform::mm
