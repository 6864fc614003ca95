#include "FrontPanelTestSupport.h"

#include "platform/Windows.h"

#include <algorithm>
#include <vector>

namespace frontpanel::testing {

HWND FindFrame()
{
    return FindWindow("QRAK", nullptr);
}

HWND PanelAt(HWND frame, int index)
{
    std::vector<std::pair<int, HWND>> panels;
    for (HWND child = GetWindow(frame, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        RECT r;
        GetWindowRect(child, &r);
        panels.emplace_back(r.top, child);
    }
    std::sort(panels.begin(), panels.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    if (index < 0 || static_cast<size_t>(index) >= panels.size())
        return HWND();
    return panels[static_cast<size_t>(index)].second;
}

} // namespace frontpanel::testing
