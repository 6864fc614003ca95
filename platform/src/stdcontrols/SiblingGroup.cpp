/*
 * Finds a control's group by listing its siblings in z-order and widening outwards from the
 * control to the nearest WS_GROUP marks.
 */
#include "stdcontrols/SiblingGroup.h"

#include "platform/Windows.h"

#include <algorithm>

namespace platform::controls {

namespace {

bool StartsGroup(HWND hwnd) { return (GetWindowLong(hwnd, GWL_STYLE) & WS_GROUP) != 0; }

} // namespace

std::vector<HWND> SiblingGroup::Of(HWND control)
{
    if (!IsWindow(control))
        return {};
    std::vector<HWND> siblings;
    for (HWND h = GetWindow(control, GW_HWNDFIRST); h; h = GetWindow(h, GW_HWNDNEXT))
        siblings.push_back(h);
    auto at = std::find(siblings.begin(), siblings.end(), control);
    if (at == siblings.end())
        return { control };
    auto first = at;
    while (first != siblings.begin() && !StartsGroup(*first))
        --first;
    // Starts past the control, whose own WS_GROUP would otherwise end the group before it.
    auto last = at + 1;
    while (last != siblings.end() && !StartsGroup(*last))
        ++last;
    return std::vector<HWND>(first, last);
}

} // namespace platform::controls
