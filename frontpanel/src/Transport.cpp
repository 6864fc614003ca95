/*
 * Turns a player panel's buttons into engine calls and the engine's states into lamps, record
 * picture, animation and play list steps. Button presses arrive through DlgProc and OnCommand, and
 * the state an engine call returns goes to SetState, as do the states the engine reports by
 * itself. SetState compares the new state with the last one, so repeated reports have no effect
 * and some changes depend on where they came from. When an item ends, it may move the list on and
 * call Play again from within itself. m_locked makes the buttons dead until a suitable state or a
 * call to Play releases them.
 */
#include "Transport.h"

#include "BrisantaIds.h"
#include "FrontPanel.h"
#include "PlayListBase.h"
#include "PlayerEngine.h"
#include "RackApp.h"

#include "controls/Fadro.h"
#include "protocol/SlaveProtocol.h"
#include "rack/ResourceCache.h"

#include "platform/Dialogs.h"
#include "platform/MessageBox.h"
#include "platform/Windows.h"

namespace {

// The CD engine's own states.
constexpr uint8_t kCdNotReady = 9;
constexpr uint8_t kCdWaiting = 10;
constexpr uint8_t kCdNoDisc = 11;


} // namespace

// The engine must not be null: it is asked at once whether it starts locked, and is given this
// object for its reports.
Transport::Transport(BOOL hasRecord, PlayerEngine* engine, PlayListBase* list, uint8_t initialState, BOOL hasLamps)
    : m_hasRecord(hasRecord)
    , m_hasLamps(hasLamps)
    , m_engine(engine)
    , m_list(list)
    , m_state(initialState)
    , m_locked(engine->StartsLocked())
{
    // The program's cache owns them and frees them with the rest of the program.
    if (ResourceCache* cache = FrontPanel().cache) {
        m_pictures.stop = cache->AddBitmap("STOP");
        m_pictures.play = cache->AddBitmap("PLAY");
        m_pictures.pause = cache->AddBitmap("PAUSE");
        m_pictures.rewind = cache->AddBitmap("REW");
        m_pictures.forward = cache->AddBitmap("FFW");
        m_pictures.recordOff = cache->AddBitmap("RECOFF");
        m_pictures.recordOn = cache->AddBitmap("RECON");
    }
    engine->SetTransport(this);
}

Transport::~Transport()
{
    // The panel may outlive this object, and its timer must not go on running.
    KillBlink();
}

BOOL Transport::DlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_INITDIALOG:
        Init(hwnd);
        break;
    case WM_COMMAND:
        // The item id is in wParam and the notification code in the high word of lParam.
        OnCommand(static_cast<int>(wParam), HIWORD(static_cast<uint64_t>(lParam)));
        break;
    case WM_TIMER:
        OnTimer(static_cast<UINT>(wParam));
        break;
    default:
        break;
    }
    return 0;
}

void Transport::Init(HWND panel)
{
    m_panel = panel;
    if (m_hasLamps) {
        const struct {
            int id;
            HBITMAP picture;
        } buttons[] = { { IDC_STOP, m_pictures.stop }, { IDC_PLAY, m_pictures.play }, { IDC_PAUSE, m_pictures.pause },
            { IDC_REWIND, m_pictures.rewind }, { IDC_FORWARD, m_pictures.forward } };
        for (const auto& button : buttons)
            SendDlgItemMessage(panel, button.id, CM_SETBITMAP, button.picture.value, 0);
        if (m_hasRecord)
            ShowRecordPicture(false);
        SendDlgItemMessage(panel, IDC_REWIND, CM_PRESS, kWindRepeatMs, 0);
        SendDlgItemMessage(panel, IDC_FORWARD, CM_PRESS, kWindRepeatMs, 0);
    }
    // Written directly, not through SetState, so no animation or lamp messages go out; it also
    // replaces the state given to the constructor.
    m_state = RAKS_STOPPED;
}

// Returns 0 only for ids outside the range from IDC_STOP to IDC_EDIT. A locked button still counts
// as handled.
BOOL Transport::OnCommand(int id, WORD code)
{
    if (id < IDC_STOP || id > IDC_EDIT)
        return 0;
    if (m_locked)
        return 1;
    // The winding buttons come before the release test because the engine needs their other codes
    // too; the rest act on release only.
    if (id == IDC_REWIND) {
        Rewind(code);
        return 1;
    }
    if (id == IDC_FORWARD) {
        Forward(code);
        return 1;
    }
    if (code != CN_RELEASED)
        return 1;
    switch (id) {
    case IDC_STOP:
        Stop();
        break;
    case IDC_PLAY:
        UserPlay();
        break;
    case IDC_PAUSE:
        Pause();
        break;
    case IDC_RECORD:
        Record();
        break;
    case IDC_EDIT:
        Edit();
        break;
    default:
        break;
    }
    return 1;
}

void Transport::OnTimer(UINT id)
{
    if (id != kBlinkTimer)
        return;
    m_blinkPhase = !m_blinkPhase;
    ShowRecordPicture(m_blinkPhase);
}

// Loads the current item, starts the engine and takes over the state it answers. Both a button
// press and the step to the next item at an item's end come through here.
uint8_t Transport::Play()
{
    m_locked = FALSE;
    // In standby nothing is loaded, so the play continues what is armed.
    if (m_engine->GetState() != RAKS_STANDBY) {
        const int loaded = m_list->LoadCurrent();
        if (loaded == kLoadCancelled)
            return RAKS_STOPPED;
        if (loaded != kLoadDone) {
            RackApp* app = FrontPanel().app;
            if (MessageBox(app ? app->Frame() : HWND(),
                    "You can't play without a playlist.\nWould you like to load/create one?", kBrisantaCaption,
                    MB_YESNO)
                == IDYES)
                m_list->Edit();
            // Opening the list editor does not start anything; the user has to press play again.
            return RAKS_STOPPED;
        }
    }
    if (m_list->PlayResetsMode())
        m_list->SetMode(kModePlayList);
    const uint8_t state = m_engine->Play();
    // Noted before SetState, which clears it again if the engine answers with stopped.
    m_played = state == RAKS_PLAYING;
    SetState(state);
    return state;
}

uint8_t Transport::UserPlay()
{
    // Only a play asked for by the user forgets the failed loads; the automatic step calls Play
    // directly and keeps them.
    m_list->ForgetFailedLoads();
    return Play();
}

uint8_t Transport::Stop()
{
    const uint8_t state = m_engine->Stop();
    SetState(state);
    return state;
}

uint8_t Transport::Pause()
{
    const uint8_t state = m_engine->Pause();
    SetState(state);
    return state;
}

uint8_t Transport::Record()
{
    const uint8_t state = m_engine->Record();
    SetState(state);
    return state;
}

void Transport::Forward(WORD code)
{
    m_engine->Forward(code);
}

void Transport::Rewind(WORD code)
{
    m_engine->Rewind(code);
}

void Transport::Edit()
{
    m_engine->Edit();
}

void Transport::SetLamps(BOOL play, BOOL pause)
{
    if (!m_hasLamps || !m_panel)
        return;
    SendDlgItemMessage(m_panel, IDC_PLAY_LAMP, CM_SETLIGHT, play, 0);
    SendDlgItemMessage(m_panel, IDC_PAUSE_LAMP, CM_SETLIGHT, pause, 0);
}

void Transport::KillBlink()
{
    // The timer belongs to the panel window and may already have gone with it; the id is cleared
    // in either case.
    if (m_blinkTimer && IsWindow(m_panel))
        KillTimer(m_panel, m_blinkTimer);
    m_blinkTimer = 0;
}

void Transport::ShowRecordPicture(bool on)
{
    if (m_panel)
        SendDlgItemMessage(
            m_panel, IDC_RECORD, CM_SETBITMAP, (on ? m_pictures.recordOn : m_pictures.recordOff).value, 0);
}

// Puts the panel at rest: blinking, record picture, animation and lamps. clearPlayed is FALSE
// where the note that a play began here must survive.
void Transport::Stopped(bool clearPlayed)
{
    if (clearPlayed)
        m_played = FALSE;
    KillBlink();
    if (m_hasRecord) {
        ShowRecordPicture(false);
        m_blinkPhase = FALSE;
    }
    m_engine->AnimateStop();
    SetLamps(FALSE, FALSE);
}

void Transport::SetState(uint8_t state)
{
    // Engine answers and engine reports often carry the same state; only the first of them acts.
    if (state == m_state)
        return;
    const uint8_t previous = m_state;
    switch (state) {
    case RAKS_PLAYING:
        m_locked = FALSE;
        m_engine->AnimateRun();
        SetLamps(TRUE, FALSE);
        break;
    case RAKS_STOPPED:
        Stopped(true);
        break;
    case RAKS_PAUSED:
        KillBlink();
        m_engine->AnimateStop();
        SetLamps(TRUE, TRUE);
        break;
    case RAKS_RECORDING:
        KillBlink();
        // The blink may have been caught in its dark half; recording shows the lit picture
        // steadily.
        if (!m_blinkPhase)
            ShowRecordPicture(true);
        m_engine->AnimateRun();
        SetLamps(TRUE, FALSE);
        break;
    case RAKS_STANDBY:
        ShowRecordPicture(true);
        m_blinkPhase = TRUE;
        if (previous == RAKS_PLAYING || previous == RAKS_RECORDING)
            m_engine->AnimateStop();
        // An earlier timer is ended before a new one is set, so the blink starts with a full lit
        // interval.
        KillBlink();
        if (m_panel)
            m_blinkTimer = SetTimer(m_panel, kBlinkTimer, kBlinkMs, nullptr);
        SetLamps(TRUE, TRUE);
        break;
    case RAKS_ENDED:
        if (previous == RAKS_PLAYING) {
            // The step waits on the engine, which may report the end again meanwhile: that report
            // finds the end already taken and does not step a second time.
            m_state = state;
            // Steps on only outside single mode and when the list has a next item. An engine that
            // starts locked must also have been started by Play, so a play begun elsewhere does
            // not drag the list along.
            if (!(m_list->GetMode() & kModeSingle) && m_list->NextItem(FALSE) == 0
                && (!m_engine->StartsLocked() || m_played)) {
                // The play sets the state it reaches.
                Play();
                return;
            }
            Stopped(true);
            // With no step the end is stored as stopped.
            state = RAKS_STOPPED;
            break;
        }
        if (previous == kCdNotReady)
            m_engine->AnimateDoorClose();
        // Coming from one of these states, the end means the drive can be used again: the buttons
        // are released and, for an engine that starts locked, the list is built anew.
        if (previous == kCdNotReady || previous == kCdWaiting || previous == kCdNoDisc) {
            m_locked = FALSE;
            if (m_engine->StartsLocked())
                m_list->Rebuild();
            Stopped(!m_engine->StartsLocked());
            break;
        }
        Stopped(true);
        break;
    case RAKS_STARTED:
        // Stored as playing, so a later end is treated like the end of any other play.
        state = RAKS_PLAYING;
        if (previous == RAKS_PLAYING) {
            SetLamps(TRUE, FALSE);
            break;
        }
        m_locked = FALSE;
        m_engine->AnimateRun();
        SetLamps(TRUE, FALSE);
        break;
    case kCdNotReady:
        // The buttons stay dead until an end, a play or a start is reported, or Play is called.
        m_locked = TRUE;
        m_list->ResetCurrent();
        m_engine->AnimateDoorOpen();
        SetLamps(FALSE, FALSE);
        break;
    case kCdNoDisc:
        if (previous == kCdNotReady)
            m_engine->AnimateDoorClose();
        SetLamps(FALSE, FALSE);
        break;
    // States without a case of their own, kCdWaiting among them, switch the lamps off and are
    // remembered for the next change.
    default:
        SetLamps(FALSE, FALSE);
        break;
    }
    // Set last, so the calls above still see the old state; only the step at an item's end sets it
    // earlier.
    m_state = state;
}

// Sends only the half that changed: going from 2:04 to 2:05 updates the seconds alone.
void Transport::ShowTime(int minutes, int seconds)
{
    if (minutes != m_shownMinutes && m_panel)
        SendDlgItemMessage(m_panel, IDC_MINUTES, CM_SETDIGITS, static_cast<WORD>(minutes), 0);
    if (seconds != m_shownSeconds && m_panel)
        SendDlgItemMessage(m_panel, IDC_SECONDS, CM_SETDIGITS, static_cast<WORD>(seconds), 0);
    m_shownMinutes = minutes;
    m_shownSeconds = seconds;
}

// Records an end without stepping the list. A report of the same end that follows finds the state
// unchanged and is ignored.
void Transport::MarkEnded()
{
    m_state = RAKS_ENDED;
    SetLamps(FALSE, FALSE);
    m_engine->AnimateStop();
}
