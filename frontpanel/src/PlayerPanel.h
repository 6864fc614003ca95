#pragma once
// What the wave and MIDI player units share: a panel with its engine program, file list and
// transport; opening starts the engine and takes the command line's list, closing waits for the
// engine to let go; the front panel's keyboard commands and the panel's dialog procedure.

#include "FilePlayList.h"
#include "SlaveEngine.h"
#include "Transport.h"

#include "rack/RackUnit.h"

#include <cstddef>
#include <memory>

// A picture of the resource cache put on a panel's "LED BMP" control.
struct PanelPicture {
    int id;
    const char* name;
};

// Makes the unit's play list on its engine.
using PlayListMaker = std::unique_ptr<FilePlayList> (*)(PlayerEngine* engine, HINSTANCE instance);

struct PlayerLook {
    LPCSTR templateName;
    LPCSTR name;
    WORD index;
    uint8_t engineType;
    PlayListMaker makeList;
    // The unit's commands run from `firstCommand` (rewind) to firstCommand + 10.
    UINT firstCommand;
    // The wind commands press the button and release it again (one step), rather than only press.
    bool windReleases;
    const PanelPicture* pictures;
    size_t pictureCount;
};

class PlayerPanel : public RackUnit {
public:
    PlayerPanel(HINSTANCE instance, const PlayerLook& look);
    ~PlayerPanel() override;

    BOOL Open(HWND frame, int top) override;
    BOOL Close() override;
    void ActivateApp(HWND frame, BOOL active, HTASK otherTask) override;
    // The unit's command range; a closed unit takes its commands and does nothing.
    BOOL OnCommand(UINT id) override;
    LPCSTR Name() override { return m_look.name; }
    WORD Index() override { return m_look.index; }

    // Transport, then play list, then the panel's own messages, then the rack's.
    virtual BOOL DlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

    SlaveEngine& Engine() { return *m_engine; }
    FilePlayList& List() { return *m_list; }
    Transport& TransportPart() { return *m_transport; }

protected:
    // Called once the panel exists, before the engine starts: its pictures, both lamps off.
    virtual void Dress();
    // Called while closing when the panel still exists.
    virtual void Undress() { }
    virtual void PaintExtra(HDC) { }
    // The current item's name, shown where the unit shows it.
    virtual void ShowItemName(LPCSTR text) = 0;
    void SetPictures(bool show);

private:
    // The list file, track and start choice the command line gives the unit while it opens.
    void ApplyCommandLine();
    void Paint(HWND hwnd);

    PlayerLook m_look;
    std::unique_ptr<SlaveEngine> m_engine;
    std::unique_ptr<FilePlayList> m_list;
    std::unique_ptr<Transport> m_transport;
    std::unique_ptr<HBITMAP[]> m_pictures;
};
