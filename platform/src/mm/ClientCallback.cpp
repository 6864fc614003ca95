/*
 * Validates the callback a program passes at open and later delivers device messages to it. Check
 * has to pass before an object is built, because the constructor stores its values untested and
 * Notify calls a function target without looking at it.
 */
#include "mm/ClientCallback.h"

#include "platform/Messages.h"

namespace platform::mm {

MMRESULT ClientCallback::Check(DWORD flags, DWORD_PTR target)
{
    switch (flags & CALLBACK_TYPEMASK) {
    case CALLBACK_NULL:
    case CALLBACK_WINDOW:
    case CALLBACK_TASK:
        return MMSYSERR_NOERROR;
    case CALLBACK_FUNCTION:
        // Only a function target is tested; a window or task value is accepted as it is.
        return target ? MMSYSERR_NOERROR : MMSYSERR_INVALPARAM;
    default:
        return MMSYSERR_INVALFLAG;
    }
}

ClientCallback::ClientCallback(DWORD flags, DWORD_PTR target, DWORD_PTR instance)
    : m_kind(flags & CALLBACK_TYPEMASK)
    , m_target(target)
    , m_instance(instance)
{
}

void ClientCallback::Notify(WORD handle, UINT message, DWORD_PTR param1, DWORD_PTR param2) const
{
    switch (m_kind) {
    case CALLBACK_FUNCTION:
        reinterpret_cast<LPDRVCALLBACK>(m_target)(HDRVR(handle), message, m_instance, param1, param2);
        break;
    case CALLBACK_WINDOW:
        // A posted message has no room for param2 or the instance value, so both are dropped here.
        PostMessage(HWND(static_cast<WORD>(m_target)), message, handle, static_cast<LPARAM>(param1));
        break;
    case CALLBACK_TASK:
        PostAppMessage(HTASK(static_cast<WORD>(m_target)), message, handle, static_cast<LPARAM>(param1));
        break;
    default:
        break;
    }
}

} // namespace platform::mm
