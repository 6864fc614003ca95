#pragma once
// Unit 2 of the rack, the CD player: the panel "CDDLG" with its engine, play list and transport,
// the labels and lamps of its time display, and the front panel's CD commands.

#include "CdEngine.h"
#include "CdPlayList.h"
#include "Transport.h"

#include "rack/RackUnit.h"

#include <memory>

class CdPanel : public RackUnit {
public:
    explicit CdPanel(HINSTANCE instance);
    ~CdPanel() override;

    BOOL Open(HWND frame, int top) override;
    BOOL Close() override;
    DLGPROC DialogProcAddress() override;
    BOOL OnCommand(UINT id) override;
    LPCSTR Name() override { return "CD"; }
    WORD Index() override { return 2; }

    BOOL DlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

    CdEngine& Engine() { return *m_engine; }
    CdPlayList& List() { return *m_list; }
    Transport& TransportPart() { return *m_transport; }

private:
    enum Picture { kTrack, kMin, kSec, kLedPlay, kLedPause, kColon, kPictureCount };
    void SetPictures(bool show);

    std::unique_ptr<CdEngine> m_engine;
    std::unique_ptr<CdPlayList> m_list;
    std::unique_ptr<Transport> m_transport;
    HBITMAP m_pictures[kPictureCount];
};

// The panel's dialog procedure (export 13).
BOOL CdPanelDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
