/*
 * Walks the fader's siblings and returns the first thumb that names it as owner; the class is
 * compared first, so only thumbs are asked.
 */
#include "FaderThumb.h"

#include "controls/Fadro.h"

#include "platform/Windows.h"

#include <cstring>

HWND FaderThumb(HWND fader)
{
    for (HWND w = GetWindow(fader, GW_HWNDFIRST); w; w = GetWindow(w, GW_HWNDNEXT)) {
        char name[16] = "";
        GetClassName(w, name, sizeof name);
        if (std::strcmp(name, kSlbThumbClass) == 0
            && HWND(static_cast<WORD>(SendMessage(w, CM_GETOWNER, 0, 0))) == fader)
            return w;
    }
    return HWND();
}
