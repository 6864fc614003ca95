#pragma once
// FADRO's painters and recolouring as a client calls them: bound by name from the loaded library
// (BindFadroImports) and called under their own names, FRAMEPAINT(hwnd, dc, flags).

#include "controls/FadroExports.h"
#include "platform/Tasks.h"

#define FADRO_IMPORT_POINTER(ordinal, name, result, parameters, arguments) result(*name) parameters = nullptr;
#define FADRO_IMPORT_CALL(ordinal, name, result, parameters, arguments)                                                \
    inline result name parameters                                                                                      \
    {                                                                                                                  \
        return g_fadroImports.name arguments;                                                                          \
    }
#define FADRO_IMPORT_BIND(ordinal, name, result, parameters, arguments)                                                \
    bound.name = reinterpret_cast<result(*) parameters>(GetProcAddress(library, #name));                               \
    complete = complete && bound.name != nullptr;

struct FadroImports {
    FADRO_EXPORT_LIST(FADRO_IMPORT_POINTER)
};

inline FadroImports g_fadroImports;

FADRO_EXPORT_LIST(FADRO_IMPORT_CALL)

// Binds every export by name from the loaded library; false, with nothing bound, when one is missing.
[[nodiscard]] inline bool BindFadroImports(HINSTANCE library)
{
    FadroImports bound;
    bool complete = true;
    FADRO_EXPORT_LIST(FADRO_IMPORT_BIND)
    if (!complete)
        return false;
    g_fadroImports = bound;
    return true;
}

#undef FADRO_IMPORT_POINTER
#undef FADRO_IMPORT_CALL
#undef FADRO_IMPORT_BIND
