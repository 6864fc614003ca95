#pragma once
// The status pane across the bottom of the main window (dialog 4004): the transport state, the
// current time and bar, and the song's total time and bars.

#include "PaneLook.h"

#include <cstdint>

struct SongChange;

inline constexpr UINT IDD_STATUS_PANE = 4004;
inline constexpr int IDC_STATE_TEXT = 740;
inline constexpr int IDC_CURRENT_TIME = 741;
inline constexpr int IDC_CURRENT_BAR = 742;
inline constexpr int IDC_TOTAL_TIME = 743;
inline constexpr int IDC_TOTAL_BARS = 744;

class StatusPane : public PaneDialog {
public:
    BOOL DlgProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) override;
    void Update(HWND dialog);

private:
    void OnSongChanged(HWND dialog, const SongChange& change);

    uint16_t m_shownFlags; // the transport flags the state text was last set for
};
