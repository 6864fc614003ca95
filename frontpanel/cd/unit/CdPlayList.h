#pragma once
// The CD unit's play list: the disc's tracks in order, or, in play-list mode, the track numbers
// stored for this disc in the disc-title database. Items keep the track number in list 733 and the
// track's length in seconds in list 734.

#include "PlayListBase.h"

class CdEngine;

class CdPlayList : public PlayListBase {
public:
    CdPlayList(CdEngine* engine, HINSTANCE instance);

    BOOL Init(HWND panel) override;
    void NextMode(uint16_t& mode) override;
    LRESULT Edit() override;
    BOOL PlayResetsMode() override { return 0; }
    int LoadCurrent() override;
    void DisplayName(LPSTR out, int size, LPCSTR item) override;
    int Count() override;
    int DisplayNumber() override;
    uint16_t DefaultMode() override { return kModeNormal; }
    int Rebuild() override;
    void AddFromSource(int index, HWND tracks) override;

    // Fills the lists from the disc's stored play list and chooses the mode by whether it has one.
    void BuildFromDisc();
    [[nodiscard]] DWORD DiscId() const { return m_discId; }

    // The editor "CDLIST" and its naming dialogs "NAMECD" and "NAMETK".
    BOOL EditorProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    BOOL NameCdProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    BOOL NameTrackProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

private:
    [[nodiscard]] bool DriveNotReady();
    void RefreshEditor(HWND dialog);
    void ShowDiscTotals(HWND dialog);
    void ShowListTotals(HWND dialog);
    void SavePlayList();
    void ShowTrackName(HWND dialog);
    void SaveTrackName(HWND dialog);

    CdEngine* m_cdEngine;
    DWORD m_discId = 0;
    HWND m_trackList;
    int m_namedTrack = 1;
};

// The exported procedures of the editor (export 2) and the naming dialogs (exports 5 and 6),
// forwarding to the CD list being edited.
BOOL CdListDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL NameTrackDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL NameCdDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
