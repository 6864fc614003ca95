#include "platform/MessageBox.h"

#include "platform/Tasks.h"
#include "platform/testing/MessageBoxResponder.h"

#include <cstdio>

namespace platform {

namespace {

testing::MessageBoxResponder& Responder()
{
    static testing::MessageBoxResponder responder;
    return responder;
}

} // namespace

int DefaultMessageBoxAnswer(UINT style)
{
    static constexpr int kButtons[][3] = {
        { IDOK, IDOK, IDOK },
        { IDOK, IDCANCEL, IDCANCEL },
        { IDABORT, IDRETRY, IDIGNORE },
        { IDYES, IDNO, IDCANCEL },
        { IDYES, IDNO, IDNO },
        { IDRETRY, IDCANCEL, IDCANCEL },
    };
    unsigned type = style & MB_TYPEMASK;
    unsigned button = (style & MB_DEFMASK) >> 8;
    if (type >= std::size(kButtons))
        type = 0;
    if (button > 2)
        button = 0;
    return kButtons[type][button];
}

void testing::SetMessageBoxResponder(MessageBoxResponder responder)
{
    Responder() = std::move(responder);
}

} // namespace platform

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT style)
{
    platform::testing::MessageBoxCall call { owner, text ? text : "", caption ? caption : "Error", style,
        GetCurrentTask() };
    if (auto& responder = platform::Responder())
        return responder(call);
    std::fprintf(stderr, "[%s] %s\n", call.caption.c_str(), call.text.c_str());
    return platform::DefaultMessageBoxAnswer(style);
}

void MessageBeep(UINT) { }
