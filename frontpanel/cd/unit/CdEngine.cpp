/*
 * Runs the CD device for the panel and reports on it in two ways. A button's method acts on the
 * device and answers the resulting state at once, while a timer calls Poll, which reads time and
 * state and hands them to ApplyPlayerStatus. OpenDevice has to come before Start, which sets the
 * timer only for a usable device. The device may be null before that and after Shutdown, so the
 * methods check for it.
 */
#include "CdEngine.h"

#include "DoorAnimator.h"
#include "FrontPanel.h"
#include "PlayListBase.h"
#include "SlaveEngine.h"
#include "Transport.h"

#include "controls/Fadro.h"
#include "protocol/SlaveProtocol.h"

#include <cstdlib>
#include <new>

namespace {

// The timer procedure gets no pointer of its own, so it finds the engine here. The engine built
// last is the one polled, and a destructor clears the pointer only if it is still its own.
CdEngine* g_cdEngine = nullptr;

// The drive's time is shown only when it makes sense as a time within a track.
constexpr int kMaxShownMinutes = 100;
// From this far into a track the drive, not the user, chose it.
constexpr int kFollowAfterSeconds = 3;

} // namespace

CdEngine::CdEngine(HINSTANCE instance)
    : m_instance(instance)
{
    g_cdEngine = this;
}

CdEngine::~CdEngine()
{
    StopTimer();
    if (g_cdEngine == this)
        g_cdEngine = nullptr;
}

// When memory runs out the pointer stays null, and GetState then answers RAKS_CDNOTREADY.
void CdEngine::OpenDevice() { m_device.reset(new (std::nothrow) CdDevice); }

uint8_t CdEngine::GetState()
{
    if (!m_device)
        return RAKS_CDNOTREADY;
    switch (m_device->GetMode()) {
    case CdDevice::kPlaying: return RAKS_PLAYING;
    case CdDevice::kPaused: return RAKS_PAUSED;
    case CdDevice::kNotReady: return RAKS_CDNOTREADY;
    case CdDevice::kClosedNotReady: return RAKS_CDNODISC;
    default: return RAKS_ENDED;
    }
}

// In plain order the drive plays on to the disc's end and the play list follows it; otherwise it
// plays the one track and the transport steps the list when the stop is reported.
uint8_t CdEngine::Play()
{
    // The device's Pause also resumes. PlayTrack here would start the track over.
    if (GetState() == RAKS_PAUSED)
        return Pause();
    if (!m_device)
        return GetState();
    const uint16_t mode = m_playList ? m_playList->GetMode() : kModeNormal;
    // The loop bit alone still counts as plain order, but together with shuffle or a play list it
    // does not, because the next track is then not the next one on the disc.
    const bool plainOrder = (mode & (kModeNormal | kModeLoop)) && !(mode & (kModeShuffle | kModePlayList));
    m_device->PlayTrack(m_track, plainOrder);
    return GetState();
}

uint8_t CdEngine::Stop()
{
    if (m_device)
        m_device->StopAndReset();
    const uint8_t state = GetState();
    // The drive reads the same after a stop as at a track's end, so the answer to the user's own
    // stop is changed to RAKS_STOPPED. A later Poll reports RAKS_ENDED.
    return state == RAKS_ENDED ? RAKS_STOPPED : state;
}

uint8_t CdEngine::Pause()
{
    if (m_device)
        m_device->Pause();
    return GetState();
}

uint8_t CdEngine::Wind(WORD code, bool forward)
{
    if (code == CN_PRESSED && m_device && GetState() == RAKS_PLAYING) {
        if (forward)
            m_device->SeekForward(kCdSeekSeconds);
        else
            m_device->SeekBackward(kCdSeekSeconds);
        // Shows the new position at once instead of up to a second later.
        Poll();
    }
    return GetState();
}

uint8_t CdEngine::Forward(WORD code) { return Wind(code, true); }

uint8_t CdEngine::Rewind(WORD code) { return Wind(code, false); }

BOOL CdEngine::Start(HWND panel)
{
    m_panel = panel;
    m_track = 1;
    if (m_transport)
        m_transport->SetState(RAKS_CDWAITING);
    if (!m_device || m_device->Unusable())
        return 0;
    if (DoorAnimator* doors = FrontPanel().doors)
        doors->CreateDoor(kCdDoor, panel);
    // A repeated Start would otherwise leave the earlier timer running with its id lost.
    StopTimer();
    m_timer = SetTimer(HWND(), 0, kCdPollMs, &CdPollTimerProc);
    return 1;
}

void CdEngine::StopTimer()
{
    if (m_timer)
        KillTimer(HWND(), m_timer);
    m_timer = 0;
}

BOOL CdEngine::Shutdown()
{
    StopTimer();
    if (DoorAnimator* doors = FrontPanel().doors)
        doors->DestroyDoor(kCdDoor);
    m_device.reset();
    return 1;
}

LRESULT CdEngine::HandleMessage(HWND, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_COMMAND && wParam == IDC_EJECT && HIWORD(static_cast<uint64_t>(lParam)) == CN_RELEASED && m_device)
        m_device->EjectToggle();
    return 0;
}

int CdEngine::Load(LPCSTR text)
{
    // Only remembered here. The track takes effect with the next Play.
    m_track = static_cast<int>(std::atol(text));
    return m_track;
}

void CdEngine::AnimateDoorOpen()
{
    if (DoorAnimator* doors = FrontPanel().doors)
        doors->Start(kCdDoor, TRUE);
}

void CdEngine::AnimateDoorClose()
{
    if (DoorAnimator* doors = FrontPanel().doors)
        doors->Start(kCdDoor, FALSE);
}

void CdEngine::Poll()
{
    if (!m_device)
        return;
    WORD track = 0;
    WORD minutes = 0;
    WORD seconds = 0;
    // The time is asked for before the state: this request is the first to notice a changed disc,
    // so GetState then sees the drive after the change.
    m_device->GetTrackTime(track, minutes, seconds);
    const uint8_t state = GetState();
    SlaveStatus status {};
    status.state = state;
    status.minutes = 0;
    status.seconds = 0;
    if (state == RAKS_PLAYING) {
        int shownMinutes = static_cast<int16_t>(minutes);
        const int shownSeconds = static_cast<int16_t>(seconds);
        // A time outside the range, such as 75 seconds, gets minutes of -1, which also keeps the
        // list from following. At 0:02 the list does not follow yet, at 0:03 it does.
        if (shownMinutes > kMaxShownMinutes || shownMinutes < 0 || shownSeconds >= 60 || shownSeconds < 0)
            shownMinutes = -1;
        status.minutes = static_cast<uint16_t>(shownMinutes);
        status.seconds = static_cast<uint16_t>(shownSeconds);
        if (m_playList)
            m_playList->FollowItem(track, shownMinutes >= 0 && shownSeconds >= kFollowAfterSeconds);
    } else if (state == RAKS_PAUSED) {
        status.minutes = static_cast<uint16_t>(-1); // the display keeps the time of the pause
    }
    ApplyPlayerStatus(*this, status);
}

void CdPollTimerProc(HWND, UINT, UINT, DWORD)
{
    if (g_cdEngine)
        g_cdEngine->Poll();
}
