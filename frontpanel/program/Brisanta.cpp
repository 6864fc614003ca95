// BRISANTA, the front panel: the rack with the units this program has.

#include "CdEngine.h"
#include "CdPanel.h"
#include "DoorAnimator.h"
#include "FilePlayList.h"
#include "FrontMixerPanel.h"
#include "FrontPanelMain.h"
#include "MainPanel.h"
#include "MidiPanel.h"
#include "RackApp.h"
#include "SlaveEngine.h"
#include "WavePanel.h"

#include "platform/Tasks.h"

#include <memory>

namespace {

// Makes the panel for a rack position and hands its ownership to the caller; a number outside 0 to
// 4 gives null. The numbers have to agree with what the units report themselves: FrontMixerPanel,
// made for 1 here, answers 1 from Index.
std::unique_ptr<RackUnit> BrisantaUnit(int number, HINSTANCE instance)
{
    switch (number) {
    case 0:
        return std::make_unique<MainPanel>(instance);
    case 1:
        return std::make_unique<FrontMixerPanel>(instance);
    case 2:
        return std::make_unique<CdPanel>(instance);
    case 3:
        return std::make_unique<WavePanel>(instance);
    case 4:
        return std::make_unique<MidiPanel>(instance);
    default:
        return nullptr;
    }
}

} // namespace

// The rack code gets the unit factory as a plain function pointer, so the choice of units stays in
// this program, and its result becomes the exit code.
QOR_PUBLIC int WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand)
{
    return RunFrontPanel(instance, previous, commandLine, showCommand, &BrisantaUnit);
}

QOR_IMPORTS("FADRO");
// Each entry carries its own ordinal, so adding one does not renumber the others; the list goes
// from 13 to 17, the number FrontMixerPanel.h gives for its procedure. The casts drop the
// signatures, so the compiler cannot notice a procedure whose parameters change.
QOR_EXPORTS({ 1, "RACKFRAMEWNDPROC", reinterpret_cast<const void*>(&RackFrameWndProc) },
    { 2, "CDLISTDLGPROC", reinterpret_cast<const void*>(&CdListDlgProc) },
    { 3, "LISTEDITHOOKPROC", reinterpret_cast<const void*>(&ListEditHookProc) },
    { 4, "PLAYLISTFILEHOOKPROC", reinterpret_cast<const void*>(&PlayListFileHookProc) },
    { 5, "NAMETRACKDLGPROC", reinterpret_cast<const void*>(&NameTrackDlgProc) },
    { 6, "NAMECDDLGPROC", reinterpret_cast<const void*>(&NameCdDlgProc) },
    { 7, "SLAVEWINDOWPROC", reinterpret_cast<const void*>(&SlaveWindowProc) },
    { 8, "WAVEPANELDLGPROC", reinterpret_cast<const void*>(&WavePanelDlgProc) },
    { 9, "MIDIPANELDLGPROC", reinterpret_cast<const void*>(&MidiPanelDlgProc) },
    { 10, "MAINPANELDLGPROC", reinterpret_cast<const void*>(&MainPanelDlgProc) },
    { 11, "DOORTIMERPROC", reinterpret_cast<const void*>(&DoorTimerProc) },
    { 12, "ANIMWNDPROC", reinterpret_cast<const void*>(&AnimWndProc) },
    { 13, "CDPANELDLGPROC", reinterpret_cast<const void*>(&CdPanelDlgProc) },
    { 17, "FRONTMIXERPANELDLGPROC", reinterpret_cast<const void*>(&FrontMixerPanelDlgProc) });
