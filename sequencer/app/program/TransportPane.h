#pragma once
// The transport pane across the top of the main window (dialog 4000): the six transport buttons,
// the song-position slider and the tempo and tempo-offset numbers. Its commands are the transport
// as the user sees it: play, stop back to the start point, pause, record standby, winding by bars
// while a button is held (cueing forward at a fast tempo during playback), tempo edits and locating
// with the slider.

#include "sequencer/app/TransportActions.h"

#include "PaneLook.h"

#include <cstdint>

struct SongChange;

inline constexpr UINT IDD_TRANSPORT_PANE = 4000;
// A locate to lParam clocks; nothing in the program sends it.
inline constexpr UINT UM_SETPOSITION = WM_USER + 12;
inline constexpr int IDC_TEMPO_OFFSET = 730;
inline constexpr int IDC_POSITION = 731;
inline constexpr int IDC_TEMPO = 732;

class TransportPane : public PaneDialog, public TransportActions {
public:
    explicit TransportPane(HWND statusPane = HWND());
    void SetStatusPane(HWND statusPane) { m_statusPane = statusPane; }

    BOOL DlgProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) override;
    void OnCommand(HWND dialog, WPARAM id, WORD code, LPARAM lParam);

protected:
    void UpdateRecordLook() override;
    void RefreshStatusPane(WPARAM code) override;

private:
    void OnInitDialog(HWND dialog);
    void Wind(HWND dialog, WPARAM id, WORD code);
    void WindPress(HWND dialog, bool forward);
    void WindStep(HWND dialog, bool forward);
    void WindToEnd(HWND dialog, bool forward);
    void WindRelease(bool forward);
    void OnSlider(HWND dialog, WORD code);
    void OnTempo(HWND dialog);
    void OnTempoOffset(HWND dialog);
    void OnSongChanged(HWND dialog, const SongChange& change);
    void OnSetPosition(uint32_t clock);
    // The position moved to `position`: its clock, the slider and the status pane follow.
    void MoveTo(HWND dialog, uint16_t bar, uint8_t beat, uint16_t clockInBeat);
    void ShowBar(HWND dialog);
    void ShowTempo(HWND dialog);
    void SwapRecordBitmap();

    HWND m_statusPane;
    HBITMAP m_alternate; // the record bitmap not shown now
    uint16_t m_swapped = 0; // 1 while the record button shows the lit bitmap
    uint16_t m_blinking = 0;
};
