/*
 * Drives the transport from the pane's buttons, slider and number controls, and shows the song's
 * bar, tempo and record state on them. DlgProc passes control notices to OnCommand, where
 * TransportActions gets the first look before winding, the slider and the tempo numbers are
 * handled. Winding, dragging and jumping during playback share resume, which marks playback that
 * was interrupted or sped up and has to return to normal; while it is set, transport notices leave
 * the bar and tempo alone. Moves set position and clock together, so that both name the same
 * place.
 */
#include "TransportPane.h"

#include "SequencerApp.h"

#include "sequencer/app/SequencerObjects.h"
#include "sequencer/app/SlaveLink.h"
#include "sequencer/app/SongTime.h"
#include "sequencer/app/TransportIds.h"

#include "engine/Song.h"
#include "engine/TempoOffset.h"
#include "sequencer/core/SongChange.h"
#include "sequencer/core/SongPosition.h"
#include "sequencer/core/TempoMap.h"
#include "sequencer/transport/TransportCommands.h"
#include "sequencer/transport/TransportStart.h"

#include "rack/ResourceList.h"

#include "platform/Windows.h"

#include <algorithm>

namespace {

constexpr UINT kBlinkTimer = 1;
constexpr UINT kBlinkMs = 200;
constexpr WPARAM kWindRepeatMs = 100;
// The tempo a forward wind cues at during playback, in microseconds per quarter.
constexpr uint32_t kCueTempo = 95000;
constexpr int kTempoMin = 16;
constexpr int kTempoMax = 500;
constexpr int kTempoDefault = 120;
constexpr int kOffsetLimit = 100;

constexpr UINT kPlayBitmap = 1600;
constexpr UINT kStopBitmap = 1601;
constexpr UINT kPauseBitmap = 1602;
constexpr UINT kRecordBitmap = 1603;
constexpr UINT kForwardBitmap = 1604;
constexpr UINT kRewindBitmap = 1605;
constexpr UINT kRecordingBitmap = 1607;

HBITMAP LoadPaneBitmap(UINT id)
{
    ResourceList* resources = Objects().resources;
    return resources ? resources->AddBitmap(MAKEINTRESOURCE(id)) : HBITMAP();
}

void SetButtonBitmap(HWND dialog, int id, UINT bitmap)
{
    // A bitmap that cannot be loaded leaves the button with its text.
    if (HBITMAP loaded = LoadPaneBitmap(bitmap))
        SendDlgItemMessage(dialog, id, CM_SETBITMAP, static_cast<WPARAM>(loaded.value), 0);
}

void SendPlainStatus()
{
    if (SlaveLink* link = Objects().slave)
        link->SendStatus(nullptr);
}

// The repaint value travels with the change; OnSongChanged redraws the tempo number only when it
// is nonzero.
void NoticeTempoChange(uint16_t repaint)
{
    SongChange change;
    change.mask = CHG_TEMPO;
    change.repaint = repaint;
    TransportCommand(TC_TRACK_CHANGE, 0, &change);
}

// Beats per minute of a tempo in microseconds per quarter, to the nearest: a tempo through the
// offset seldom comes out whole. A tempo of 0 counts as 1.
int BeatsPerMinute(uint32_t tempo)
{
    const uint64_t divisor = std::max<uint32_t>(tempo, 1);
    // Adding half the divisor rounds: a tempo of 700000 gives 60350000 / 700000 = 86, where plain
    // division would cut 85.7 to 85.
    return static_cast<int>((kMicrosecondsPerMinute + divisor / 2) / divisor);
}

} // namespace

TransportPane::TransportPane(HWND statusPane)
    : m_statusPane(statusPane)
{
}

BOOL TransportPane::DlgProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (BOOL answer = FALSE; FaceMessage(dialog, msg, wParam, lParam, answer))
        return answer;
    switch (msg) {
    case WM_INITDIALOG:
        OnInitDialog(dialog);
        return FALSE;
    case WM_COMMAND:
        OnCommand(dialog, wParam, HIWORD(lParam), lParam);
        return FALSE;
    case WM_TIMER:
        SwapRecordBitmap();
        return TRUE;
    case UM_SONGCHANGED:
        OnSongChanged(dialog, *reinterpret_cast<const SongChange*>(lParam));
        return FALSE;
    case UM_TRANSPORT:
        // While resume is set, the wind and slider steps place the bar themselves through MoveTo,
        // and a notice must not overwrite what they show.
        if (!resume) {
            ShowTempo(dialog);
            ShowBar(dialog);
        }
        UpdateRecordLook();
        return FALSE;
    case UM_SETPOSITION:
        OnSetPosition(static_cast<uint32_t>(lParam));
        return FALSE;
    default:
        return FALSE;
    }
}

void TransportPane::OnInitDialog(HWND dialog)
{
    // Holds the bitmap that is not on the record button; SwapRecordBitmap exchanges the two.
    m_alternate = LoadPaneBitmap(kRecordingBitmap);
    SetButtonBitmap(dialog, IDC_REWIND, kRewindBitmap);
    SendDlgItemMessage(dialog, IDC_REWIND, CM_PRESS, kWindRepeatMs, 0);
    SetButtonBitmap(dialog, IDC_STOP, kStopBitmap);
    SetButtonBitmap(dialog, IDC_PLAY, kPlayBitmap);
    SetButtonBitmap(dialog, IDC_PAUSE, kPauseBitmap);
    SetButtonBitmap(dialog, IDC_RECORD, kRecordBitmap);
    SetButtonBitmap(dialog, IDC_FORWARD, kForwardBitmap);
    SendDlgItemMessage(dialog, IDC_FORWARD, CM_PRESS, kWindRepeatMs, 0);
    // A one-bar range stands until OnSongChanged sets the song's real end bar.
    SendDlgItemMessage(dialog, IDC_POSITION, CM_SETRANGE, 0, MAKELPARAM(1, 1));
    SendDlgItemMessage(dialog, IDC_TEMPO, CM_SETMIN, 0, kTempoMin);
    SendDlgItemMessage(dialog, IDC_TEMPO, CM_SETMAX, 0, kTempoMax);
    SendDlgItemMessage(dialog, IDC_TEMPO, CM_SETVALUE, 0, kTempoDefault);
    SendDlgItemMessage(dialog, IDC_TEMPO_OFFSET, CM_SETMIN, 0, -kOffsetLimit);
    SendDlgItemMessage(dialog, IDC_TEMPO_OFFSET, CM_SETMAX, 0, kOffsetLimit);
    SendDlgItemMessage(dialog, IDC_TEMPO_OFFSET, CM_SETVALUE, 0, 0);
}

void TransportPane::OnCommand(HWND dialog, WPARAM id, WORD code, LPARAM lParam)
{
    // A command the base class accepts ends here; the switch sees just the ones it declined.
    if (TransportActions::OnCommand(id, code, lParam))
        return;
    switch (id) {
    case IDC_REWIND:
    case IDC_FORWARD:
        Wind(dialog, id, code);
        break;
    case IDC_POSITION:
        OnSlider(dialog, code);
        break;
    case IDC_TEMPO:
        if (code == CN_VALUECHANGED)
            OnTempo(dialog);
        break;
    case IDC_TEMPO_OFFSET:
        if (code == CN_VALUECHANGED)
            OnTempoOffset(dialog);
        break;
    default:
        break;
    }
}

void TransportPane::Wind(HWND dialog, WPARAM id, WORD code)
{
    // Winding is refused while recording, and codes outside the button range are ignored, so the
    // default branch below can take the remaining codes as releases.
    if ((TheSong().transport.flags & TS_RECORDING) || code < CN_PRESSED || code > CN_POINTERIN)
        return;
    const bool forward = id == IDC_FORWARD;
    switch (code) {
    case CN_PRESSED:
    case CN_POINTERIN:
        WindPress(dialog, forward);
        break;
    case CN_DBLPRESSED:
        WindToEnd(dialog, forward);
        break;
    case CN_REPEAT:
        WindStep(dialog, forward);
        break;
    // Leaves the wind flag and resume as they are, so the wind goes on until a release that
    // reaches WindRelease.
    case CN_CTRLRELEASED:
        break;
    default:
        WindRelease(forward);
        break;
    }
}

// Rewinding pauses playback and steps back a bar at once, with more steps from CN_REPEAT. Forward
// during playback keeps playing at the cue tempo instead; with the transport at rest it just sets
// the flag, and the repeats do the stepping.
void TransportPane::WindPress(HWND dialog, bool forward)
{
    TransportState& transport = TheSong().transport;
    const bool playing = (transport.flags & TS_PLAYING) != 0;
    if (!forward) {
        transport.flags |= TS_REWINDING;
        if (playing) {
            resume = 1;
            TransportCommand(TC_PAUSE, 0, nullptr);
        }
        WindStep(dialog, false);
        return;
    }
    transport.flags |= TS_FORWARDING;
    if (playing) {
        resume = 1;
        transport.tempo = kCueTempo;
        // Cleared together with the cue tempo, as the song's own tempo must not take over during
        // the wind; WindRelease restores both.
        transport.followTempoMap = 0;
        NoticeTempoChange(0);
    }
}

void TransportPane::WindStep(HWND dialog, bool forward)
{
    Song& song = TheSong();
    // A copy, since MoveTo writes to the position it came from. From bar 5 beat 3 a step back goes
    // to bar 4 beat 3. Steps end at bar 1 and at the end bar.
    const BarBeatTick at = *song.transport.position;
    if (!forward) {
        if (at.bar > 1)
            MoveTo(dialog, static_cast<uint16_t>(at.bar - 1), at.beat, at.clock);
        return;
    }
    // Cueing forward during playback moves by itself.
    if (!resume && at.bar < song.GetEndBar())
        MoveTo(dialog, static_cast<uint16_t>(at.bar + 1), at.beat, at.clock);
}

// A double press jumps to the first bar or to the end. Going back during playback sets resume,
// while going to the end stops playback without it, as there is nothing left to play.
void TransportPane::WindToEnd(HWND dialog, bool forward)
{
    Song& song = TheSong();
    const bool playing = (song.transport.flags & TS_PLAYING) != 0;
    if (!forward) {
        if (playing) {
            resume = 1;
            TransportCommand(TC_STOP, 0, nullptr);
        }
        MoveTo(dialog, 1, 1, 0);
        return;
    }
    if (playing)
        TransportCommand(TC_STOP, 0, nullptr);
    *song.transport.position = BarBeatTick { song.GetEndBar(), 1, 0 };
    // The clock comes from the song's length and not from the bar, as MoveTo would compute it, so
    // it is the exact end.
    song.transport.clock = song.length;
    ShowBar(dialog);
    RefreshStatusPane(UMT_TICK);
    // A stop told to every view as Stop tells it: the meters go dark and the display ticks end.
    if (playing)
        NotifyMainWindow(UMT_STOP);
}

void TransportPane::WindRelease(bool forward)
{
    Song& song = TheSong();
    TransportState& transport = song.transport;
    const uint16_t flag = forward ? TS_FORWARDING : TS_REWINDING;
    // A release without its wind flag is ignored, for example when the press came during recording
    // and was refused.
    if (!(transport.flags & flag))
        return;
    transport.flags &= static_cast<uint16_t>(~flag);
    if (resume) {
        resume = 0;
        // Forward cueing did not stop playback, so it needs the tempo of the place it reached and
        // the map switched on again. A rewind paused playback and has to start it anew.
        if (forward) {
            transport.tempo = ConvertTempo(song, TempoAtClock(song, transport.clock));
            transport.followTempoMap = 1;
            NoticeTempoChange(1);
        } else {
            TransportCommand(TC_PLAY, 0, nullptr);
        }
    }
    SendPlainStatus();
}

// Bars and beats count from 1 and the clock within the beat from 0, so the song starts at 1, 1, 0.
// The clock is computed from the position just stored, which keeps the two in step.
void TransportPane::MoveTo(HWND dialog, uint16_t bar, uint8_t beat, uint16_t clockInBeat)
{
    Song& song = TheSong();
    *song.transport.position = BarBeatTick { bar, beat, clockInBeat };
    song.transport.clock = SongClockOf(song, *song.transport.position);
    ShowBar(dialog);
    RefreshStatusPane(UMT_TICK);
}

void TransportPane::OnSlider(HWND dialog, WORD code)
{
    TransportState& transport = TheSong().transport;
    if (code == CN_THUMBGRAB && (transport.flags & TS_PLAYING)) {
        TransportCommand(TC_PAUSE, 0, nullptr);
        resume = 1;
    } else if (code == CN_THUMBRELEASE) {
        if (resume) {
            TransportCommand(TC_PLAY, 0, nullptr);
            resume = 0;
        }
        SendPlainStatus();
    }
    // The reference shows the flags as the commands above left them: after a grab the paused
    // transport follows the slider, and once playback has resumed the slider no longer moves it.
    // The slider gives bars only, so the move goes to the first beat.
    if (transport.flags & (TS_PAUSED | TS_STOPPED)) {
        const auto bar = static_cast<uint16_t>(SendDlgItemMessage(dialog, IDC_POSITION, CM_GETPOS, 0, 0));
        MoveTo(dialog, bar, 1, 0);
    }
}

void TransportPane::OnTempo(HWND dialog)
{
    Song& song = TheSong();
    // The number shows the tempo through the offset; the map keeps the tempo before it, held at the
    // number's slowest so that a file can still hold it.
    const auto shown = static_cast<int32_t>(SendDlgItemMessage(dialog, IDC_TEMPO, CM_GETVALUE, 0, 0));
    const int32_t offset = song.tempoOffset ? song.tempoOffset->BeatsPerMinute() : 0;
    TempoOffset converter;
    // With 130 shown and an offset of 10 the map gets 120. With 50 shown and an offset of 40 the
    // difference of 10 is raised to 16.
    converter.Set(std::max(shown - offset, kTempoMin));
    // The qualified call takes the Get of TempoValue itself, whatever TempoOffset declares under
    // that name.
    const auto tempo = static_cast<uint32_t>(converter.TempoValue::Get());
    if (song.tempoMap)
        song.tempoMap->SetTempo(GoverningTempoClock(song, song.transport.clock), tempo, true, song);
}

void TransportPane::OnTempoOffset(HWND dialog)
{
    Song& song = TheSong();
    if (!song.tempoOffset || !song.tempoMap)
        return;
    // The new offset has to be stored first, because the times and the running tempo are derived
    // with it; the views are told last, when all three agree.
    song.tempoOffset->SetBeatsPerMinute(
        static_cast<int32_t>(SendDlgItemMessage(dialog, IDC_TEMPO_OFFSET, CM_GETVALUE, 0, 0)));
    song.tempoMap->RecomputeTimes(0, song);
    song.transport.tempo = ConvertTempo(song, TempoAtClock(song, song.transport.clock));
    SongChange change;
    change.mask = CHG_TEMPO;
    NotifySongChange(change);
}

void TransportPane::OnSongChanged(HWND dialog, const SongChange& change)
{
    Song& song = TheSong();
    if (change.mask & CHG_EVENTS) {
        // The range is set before the bar, since a bar beyond the old end would not fit the old
        // range.
        SendDlgItemMessage(dialog, IDC_POSITION, CM_SETRANGE, 0, MAKELPARAM(1, song.GetEndBar()));
        ShowBar(dialog);
    }
    if ((change.mask & CHG_TEMPO) && change.repaint)
        ShowTempo(dialog);
    if (change.newSong)
        SendDlgItemMessage(dialog, IDC_TEMPO_OFFSET, CM_SETVALUE, 0, 0);
}

// Jumps to a clock and derives the position from it, the reverse of MoveTo. Playback is paused for
// the jump and started again from the new place; recording refuses the jump.
void TransportPane::OnSetPosition(uint32_t clock)
{
    Song& song = TheSong();
    TransportState& transport = song.transport;
    if (transport.flags & TS_RECORDING)
        return;
    if (transport.flags & TS_PLAYING) {
        resume = 1;
        TransportCommand(TC_PAUSE, 0, nullptr);
        NotifyMainWindow(UMT_STOP);
    }
    transport.clock = clock;
    *transport.position = SongPositionOf(song, clock);
    if (resume) {
        resume = 0;
        TransportCommand(TC_PLAY, 0, nullptr);
    } else {
        // At rest no playback follows to refresh the views, so a tick shows them the new place and
        // a stop ends the display activity.
        NotifyMainWindow(UMT_TICK);
        NotifyMainWindow(UMT_STOP);
    }
}

void TransportPane::ShowBar(HWND dialog)
{
    // CM_SETPOS takes the bar in wParam, whereas CM_SETVALUE takes its number in lParam.
    SendDlgItemMessage(dialog, IDC_POSITION, CM_SETPOS, TheSong().transport.position->bar, 0);
}

void TransportPane::ShowTempo(HWND dialog)
{
    Song& song = TheSong();
    const uint32_t tempo = ConvertTempo(song, TempoAtClock(song, song.transport.clock));
    SendDlgItemMessage(dialog, IDC_TEMPO, CM_SETVALUE, 0, BeatsPerMinute(tempo));
}

void TransportPane::UpdateRecordLook()
{
    const uint16_t flags = TheSong().transport.flags;
    const HWND dialog = Window();
    if (flags & TS_STANDBY) {
        // The timer is started once per standby, however many transport notices arrive during it.
        if (!m_blinking) {
            SetTimer(dialog, kBlinkTimer, kBlinkMs, nullptr);
            m_blinking = 1;
        }
        SwapRecordBitmap();
        return;
    }
    if (m_blinking) {
        KillTimer(dialog, kBlinkTimer);
        m_blinking = 0;
    }
    const uint16_t wantLit = (flags & TS_RECORDING) ? 1 : 0;
    // Blinking may end with either bitmap on the button. If standby is left for a stop with
    // m_swapped at 1, one swap brings the plain look back; if it already matches, nothing changes.
    if (m_swapped != wantLit)
        SwapRecordBitmap();
}

void TransportPane::SwapRecordBitmap()
{
    const LRESULT shown = SendDlgItemMessage(Window(), IDC_RECORD, CM_SETBITMAP, static_cast<WPARAM>(m_alternate.value), 0);
    // The button answers with the bitmap it showed before, which becomes the next one to swap in.
    // Two calls therefore restore the first look, and m_swapped follows along as 0 or 1.
    m_alternate = HBITMAP(static_cast<WORD>(shown));
    m_swapped ^= 1;
}

// Goes straight to the status pane, so a wind or slider step shows there without a notice to the
// main window.
void TransportPane::RefreshStatusPane(WPARAM code)
{
    if (m_statusPane)
        SendMessage(m_statusPane, UM_TRANSPORT, code, reinterpret_cast<LPARAM>(TheSong().transport.position));
}
