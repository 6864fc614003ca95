/*
 * Reaches the front panel from outside, through the window tree and the drive mapping alone, with
 * no access to its objects. The frame is looked up by window class, then its children are walked
 * to pick a panel by position or to collect control identifiers. The file helpers move whole byte
 * strings, so tests can lay out input and compare output.
 */
#include "FrontPanelTestSupport.h"

#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "platform/Windows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace frontpanel::testing {

HWND FindFrame()
{
    return FindWindow("QRAK", nullptr);
}

HWND PanelAt(HWND frame, int index)
{
    // Sibling order is z-order, which changes when a window is raised, so the screen tops decide
    // the index.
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

void PutFile(LPCSTR path, const std::string& bytes)
{
    const HFILE file = _lcreat(path, 0);
    // The fatal assertion returns from this function only, so the write is skipped but the calling
    // test carries on.
    ASSERT_NE(file, HFILE_ERROR) << path;
    EXPECT_EQ(_hwrite(file, bytes.data(), static_cast<LONG>(bytes.size())), static_cast<LONG>(bytes.size()));
    _lclose(file);
}

std::vector<int> FrameIds(HWND dialog)
{
    std::vector<int> ids;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        char name[16] = "";
        GetClassName(child, name, sizeof name);
        if (std::string(name) == "3DFrame")
            ids.push_back(GetDlgCtrlID(child));
    }
    return ids;
}

std::string FileBytes(LPCSTR path)
{
    const HFILE file = _lopen(path, OF_READ);
    if (file == HFILE_ERROR)
        return "(missing)";
    // A single read fills at most 65536 bytes, so longer files come back cut there; a failed read
    // yields an empty string.
    std::string bytes(1 << 16, '\0');
    const LONG read = _hread(file, bytes.data(), static_cast<LONG>(bytes.size()));
    _lclose(file);
    bytes.resize(read > 0 ? static_cast<size_t>(read) : 0);
    return bytes;
}

} // namespace frontpanel::testing
