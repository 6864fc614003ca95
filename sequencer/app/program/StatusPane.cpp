/*
 * Shows the transport state, the current place and the song's totals as text. UM_TRANSPORT
 * refreshes the state and the current place through Update, and UM_SONGCHANGED refreshes the
 * totals; both read the values from TheSong() and not from the message's position.
 */
#include "StatusPane.h"


#include "sequencer/app/SequencerObjects.h"
#include "sequencer/app/SongTime.h"
#include "sequencer/app/StatusTexts.h"

#include "engine/Song.h"
#include "sequencer/core/SongChange.h"
#include "sequencer/transport/TransportStart.h"

#include "platform/Dialogs.h"
#include "platform/Resources.h"
#include "platform/Strings.h"
#include "rack/ProgramInstance.h"

namespace {

constexpr int kStateTextSize = 128;

void SetPair(HWND dialog, int id, unsigned first, unsigned second)
{
    SetDlgItemText(dialog, id, TwoPairs(first, second).c_str());
}

} // namespace

BOOL StatusPane::DlgProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (BOOL answer = FALSE; FaceMessage(dialog, msg, wParam, lParam, answer))
        return answer;
    switch (msg) {
    case WM_INITDIALOG:
        // The template's text says "Stopped".
        m_shownFlags = TS_STOPPED;
        return FALSE;
    case UM_TRANSPORT:
        Update(dialog);
        return FALSE;
    case UM_SONGCHANGED:
        OnSongChanged(dialog, *reinterpret_cast<const SongChange*>(lParam));
        return FALSE;
    default:
        return FALSE;
    }
}

void StatusPane::Update(HWND dialog)
{
    Song& song = TheSong();
    const uint16_t flags = song.transport.flags;
    // The state text is loaded and set only when the flags differ from the last ones shown, which
    // spares a string load and a repaint at each display tick.
    if (flags != m_shownFlags) {
        char text[kStateTextSize] = {};
        LoadString(ProgramInstance(), StateStringId(flags), text, sizeof text);
        SetDlgItemText(dialog, IDC_STATE_TEXT, text);
        m_shownFlags = flags;
    }
    const SongTime now = SongTimeAt(song, song.transport.clock);
    SetPair(dialog, IDC_CURRENT_TIME, now.minutes, now.seconds);
    SetPair(dialog, IDC_CURRENT_BAR, song.transport.position->bar, song.transport.position->beat);
}

void StatusPane::OnSongChanged(HWND dialog, const SongChange& change)
{
    Song& song = TheSong();
    // A tempo change alters the total time even when no event moved.
    if (change.mask & (CHG_EVENTS | CHG_TEMPO)) {
        const SongTime total = SongTimeAt(song, song.length);
        SetPair(dialog, IDC_TOTAL_TIME, total.minutes, total.seconds);
        // The end is given as the first beat of the end bar: an end bar of 33 shows the pair 33
        // and 1.
        SetPair(dialog, IDC_TOTAL_BARS, song.GetEndBar(), 1);
    }
    if (change.newSong)
        Update(dialog);
}
