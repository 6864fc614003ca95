/*
 * Plays, records and saves wave data on the orders of a master window, which sends them as
 * messages to OnMessage. Quick questions are answered there; the rest are answered as pending,
 * carried out by Deferred and reported back through Notify. A take goes from Record (standby) to
 * StartRecording, and FinishTake then makes it the current clip. m_state, m_clip and m_resumeAt
 * are shared by all of this, and a status timer drives the progress reports and finds the end of a
 * clip. A finished take stays with m_take until DecideTake and CloseTake have settled what becomes
 * of it.
 */
#include "Fonotek.h"

#include "EngineWindow.h"

#include "platform/MessageBox.h"
#include "platform/Profile.h"
#include "platform/Strings.h"
#include "platform/Tasks.h"
#include "platform/Windows.h"

#include <algorithm>
#include <cstring>

namespace fonotek {

namespace {

    constexpr const char* kScriptFile = "FONOTEK.INI";
    constexpr const char* kScriptSection = "Script";
    constexpr UINT kStatusTimer = 1;
    constexpr LRESULT kClosed = 1;
    constexpr LRESULT kCancelled = 2;
    constexpr LRESULT kRecordAllowed = 1;
    constexpr LRESULT kBusy = 1;
    constexpr LRESULT kNotQuit = 0;
    // The output gets the clip in buffers of about a second.
    constexpr size_t kBufferSeconds = 1;
    constexpr const char* kUntitled = "(Untitled)";
    constexpr const char* kNoFile = "(None)";
    constexpr const char* kNoInput = "Cannot record: there is no wave input device to record from.";
    constexpr const char* kInputBusy = "Cannot record: the wave input device cannot be opened.\n"
                                       "Another program may be using it.";

    bool ScriptFlag(const char* key, bool byDefault)
    {
        return GetPrivateProfileInt(kScriptSection, key, byDefault ? 1 : 0, kScriptFile) != 0;
    }

} // namespace

Script Script::Read()
{
    Script script;
    script.hello = ScriptFlag("Hello", true);
    script.ready = ScriptFlag("Ready", true);
    // A missing key reads as 65535, which the check below turns into -1; the constructor then uses
    // the mode it was passed.
    script.replyMode = static_cast<int>(GetPrivateProfileInt(kScriptSection, "Reply", 0xFFFF, kScriptFile));
    if (script.replyMode > RAKM_ASYNC2)
        script.replyMode = -1;
    script.quit = ScriptFlag("Quit", true);
    script.open = ScriptFlag("Open", true);
    script.silent = ScriptFlag("Silent", false);
    script.takeSeconds = GetPrivateProfileInt(kScriptSection, "TakeSeconds", 0, kScriptFile);
    return script;
}

Engine::Engine(HWND master, uint16_t replyMode, Script script)
    : m_master(master)
    , m_replyMode(script.replyMode >= 0 ? static_cast<uint16_t>(script.replyMode) : replyMode)
    , m_script(script)
{
    // Windows gives the same number to every program that registers the same name, so master and
    // engine agree on the message without a fixed value.
    m_message = RegisterWindowMessage(kSlaveMessageName);
}

Engine::~Engine()
{
    StopOutput();
}

// The window needs its controls before this call, because ShowFile writes to them. FALSE means
// that the master answered the hello with 0 or no longer exists.
BOOL Engine::Attach(HWND window)
{
    m_window = window;
    ShowFile();
    return Notify(RAKN_HELLO, MAKELPARAM(window.value, 0)) != 0;
}

// Waits until the master has handled the message. A master that is gone gives 0, which Record
// takes as a refusal.
LRESULT Engine::Notify(uint8_t code, LPARAM lParam, uint8_t slot)
{
    if (!IsWindow(m_master))
        return 0;
    return SendMessage(m_master, m_message, SlaveWParam(code, slot), lParam);
}

const WaveClip& Engine::Shown() const
{
    return Recording() ? m_recorder.Take() : m_clip;
}

// A byte offset into the data of Shown(). While playing it is reckoned from the clock, not asked
// of the device, then held to the clip's size and rounded down to a whole block: 7 ms at 176400
// bytes a second is 1234 bytes, which with 4-byte blocks gives 1232.
size_t Engine::Position() const
{
    if (Recording())
        return m_recorder.Take().data.size();
    if (m_state != RAKS_PLAYING)
        return m_resumeAt;
    const uint64_t elapsed = GetTickCount() - m_playStartMs;
    const uint64_t played = elapsed * m_clip.format.wf.nAvgBytesPerSec / 1000;
    const size_t block = m_clip.format.wf.nBlockAlign;
    const size_t at = std::min<uint64_t>(m_playFrom + played, m_clip.data.size());
    return block ? at - at % block : at;
}

void Engine::StartOutput(size_t from)
{
    StopOutput();
    // The start point and time are set before the device is opened, so if opening fails Position
    // still advances and OnTimer still reaches the end of the clip.
    m_playFrom = std::min(from, m_clip.data.size());
    m_playStartMs = GetTickCount();
    if (waveOutOpen(&m_out, 0, &m_clip.format.wf, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR) {
        m_out = HWAVEOUT();
        return;
    }
    // At least 1, since a step of 0 would divide by zero below and keep the loop from advancing.
    const size_t step = std::max<size_t>(m_clip.format.wf.nAvgBytesPerSec * kBufferSeconds, 1);
    // The device keeps the address of each header it is given, so the vector must not grow by
    // moving them. With 400000 bytes left and a step of 176400 this reserves 2 + 1 = 3, for
    // buffers of 176400, 176400 and 47200 bytes.
    m_headers.reserve((m_clip.data.size() - m_playFrom) / step + 1);
    for (size_t at = m_playFrom; at < m_clip.data.size(); at += step) {
        WAVEHDR& header = m_headers.emplace_back();
        // The buffers point straight into m_clip, so StopOutput must come before any change to
        // m_clip.
        header.lpData = reinterpret_cast<LPSTR>(m_clip.data.data() + at);
        header.dwBufferLength = static_cast<DWORD>(std::min(step, m_clip.data.size() - at));
        waveOutPrepareHeader(m_out, &header, sizeof header);
        waveOutWrite(m_out, &header, sizeof header);
    }
}

void Engine::StopOutput()
{
    if (m_out) {
        // The reset hands back the buffers still queued; until then their headers cannot be
        // unprepared nor the device closed. Clearing the handle afterwards makes a second call
        // harmless.
        waveOutReset(m_out);
        for (WAVEHDR& header : m_headers)
            waveOutUnprepareHeader(m_out, &header, sizeof header);
        waveOutClose(m_out);
    }
    m_out = HWAVEOUT();
    m_headers.clear();
}

uint16_t Engine::Play()
{
    if (m_state == RAKS_STANDBY)
        return StartRecording();
    if (!m_loaded || m_state == RAKS_RECORDING)
        return m_state;
    // At the end of a clip m_resumeAt is its size, from where there would be nothing left to play.
    if (m_state == RAKS_ENDED)
        m_resumeAt = 0;
    StartOutput(m_resumeAt);
    m_state = RAKS_PLAYING;
    SetTimer(m_window, kStatusTimer, kStatusMs, nullptr);
    return m_state;
}

void Engine::Wind(int direction, WORD code)
{
    // Presses and repeats move; the release only ends the wind. A take is not wound.
    if (!m_loaded || Recording() || (code != 1 && code != 3))
        return;
    const size_t at = Position();
    const size_t step = m_clip.format.wf.nAvgBytesPerSec * kWindBytesSeconds;
    // Held to both ends of the clip; the test before subtracting keeps the unsigned offset from
    // wrapping below 0. With a step of 100000, a rewind from 60000 goes to 0.
    const size_t to = direction > 0 ? std::min(at + step, m_clip.data.size()) : (at > step ? at - step : 0);
    if (m_state == RAKS_PLAYING)
        StartOutput(to);
    else
        m_resumeAt = to;
}

void Engine::SendStatus(uint16_t state, bool levels)
{
    const WaveClip& clip = Shown();
    const DWORD rate = clip.format.wf.nAvgBytesPerSec;
    const size_t at = Position();
    const uint32_t seconds = rate ? static_cast<uint32_t>(at / rate) : 0;
    m_status.state = state;
    // Minutes start again after an hour: 3725 seconds are reported as 2 minutes and 5 seconds.
    m_status.minutes = static_cast<uint16_t>(seconds / 60 % 60);
    m_status.seconds = static_cast<uint16_t>(seconds % 60);
    m_status.count = kSlaveLevelCount;
    std::fill(std::begin(m_status.levels), std::end(m_status.levels), int16_t(0));
    if (levels && rate) {
        // A take shows what it heard last, a clip what it is about to play.
        const size_t span = rate * kStatusMs / 1000;
        const size_t from = Recording() ? at - std::min(at, span) : at;
        PeakLevels(clip, from, from + span, m_status.levels[0], m_status.levels[1]);
    }
    Notify(RAKN_STATUS, reinterpret_cast<LPARAM>(&m_status));
}

void Engine::OnTimer()
{
    if (m_state == RAKS_RECORDING) {
        SendStatus(RAKS_RECORDING, true);
        return;
    }
    // Pausing or stopping a playing clip leaves the timer set, and the next tick ends it here.
    if (m_state != RAKS_PLAYING) {
        KillTimer(m_window, kStatusTimer);
        return;
    }
    if (Position() >= m_clip.data.size()) {
        StopOutput();
        // Set before the state changes, because outside playing Position returns m_resumeAt and
        // the last status should give the end of the clip.
        m_resumeAt = m_clip.data.size();
        m_state = RAKS_ENDED;
        KillTimer(m_window, kStatusTimer);
        SendStatus(RAKS_ENDED, false);
        return;
    }
    SendStatus(RAKS_PLAYING, true);
}

LRESULT Engine::OnMessage(HWND, UINT, WPARAM wParam, LPARAM lParam)
{
    const uint8_t code = SlaveCode(wParam);
    if (!IsWindowEnabled(m_window)) {
        // A box or dialog of ours is up: nothing is done. Neither a quit nor a close may be reported
        // as done, or the master forgets an engine that goes on running or a take not decided about.
        if (code == RAK_QUIT)
            return kNotQuit;
        return code == RAK_CLOSEFILE ? kCancelled : kBusy;
    }
    switch (code) {
    case RAK_FORWARD:
    case RAK_REWIND: {
        const uint16_t before = m_state;
        Wind(code == RAK_FORWARD ? 1 : -1, LOWORD(static_cast<uint64_t>(lParam)));
        return before;
    }
    case RAK_GETPOSITION: {
        const DWORD rate = Shown().format.wf.nAvgBytesPerSec;
        // A rate of 0 is turned away as well, as it would divide by zero below.
        if ((!m_loaded && !Recording()) || !rate)
            return static_cast<LRESULT>(0xFFFFFFFFu);
        return SlaveResult16(static_cast<int16_t>(Position() / rate));
    }
    case RAK_GETSTATE:
        return m_state;
    case RAK_QUERYASYNC:
        if (m_replyMode == RAKM_ASYNC2)
            return static_cast<LRESULT>(RAKR_ASYNC2);
        if (m_replyMode == RAKM_ASYNC) {
            // Shows the master the pending way of answering: the reply releases its SendMessage
            // first, and the result 1 follows as RAKN_DONE.
            ReplyMessage(static_cast<LRESULT>(RAKR_PENDING));
            Notify(RAKN_DONE, 1);
            return static_cast<LRESULT>(RAKR_PENDING);
        }
        return 1;
    default:
        break;
    }
    // The master's SendMessage returns here, before the work starts. Deferred may put up a box or
    // send to the master in turn, and the master would otherwise stay blocked for as long as that
    // takes. The values returned further down no longer reach it.
    ReplyMessage(static_cast<LRESULT>(RAKR_PENDING));
    if (m_script.silent)
        return static_cast<LRESULT>(RAKR_PENDING);
    const LRESULT result = Deferred(code, lParam);
    // RAKM_ASYNC2 gets back the slot its request came with, so the result can be matched to it;
    // RAKM_ASYNC gets slot 0.
    if (m_replyMode != RAKM_SYNC)
        Notify(RAKN_DONE, result, m_replyMode == RAKM_ASYNC2 ? SlaveSlot(wParam) : 0);
    // Comes after the notification, so the master has the result before the window goes. A refused
    // quit gives 0 and the engine stays.
    if (code == RAK_QUIT && result == 1)
        DestroyWindow(m_window);
    return static_cast<LRESULT>(RAKR_PENDING);
}

LRESULT Engine::Deferred(uint8_t code, LPARAM lParam)
{
    switch (code) {
    case RAK_QUIT:
        return Quit();
    case RAK_PLAY:
        return Play();
    case RAK_STOP:
        // The take becomes the clip, and its file is reported, before the stopped status goes out.
        if (Recording())
            FinishTake();
        StopOutput();
        m_resumeAt = 0;
        m_state = RAKS_STOPPED;
        SendStatus(RAKS_STOPPED, false);
        return m_state;
    case RAK_PAUSE:
        return Pause();
    case RAK_RECORD:
        return Record();
    case RAK_OPEN: {
        // Opening would put the take being recorded aside unsaved.
        const auto* path = reinterpret_cast<LPCSTR>(lParam);
        if (Recording() || !m_script.open || !path)
            return 0;
        // The file open already is not read again: a paused clip goes on where it was.
        if (m_loaded && std::strcmp(path, m_path) == 0)
            return 1;
        // Read into a local clip first, so a file that cannot be read leaves the current clip and
        // its playback as they were.
        WaveClip clip;
        if (!ReadWaveFile(path, clip))
            return 0;
        StopOutput();
        m_clip = std::move(clip);
        m_loaded = true;
        // m_take is not released here: a take still undecided comes up again at the next Record,
        // close or quit.
        m_clipIsTake = false;
        lstrcpyn(m_path, path, sizeof m_path);
        m_resumeAt = 0;
        m_state = RAKS_STOPPED;
        ShowFile();
        return 1;
    }
    case RAK_SAVE: {
        const auto* path = reinterpret_cast<LPCSTR>(lParam);
        return !Recording() && m_loaded && path && WriteWaveFile(path, m_clip) ? 1 : 0;
    }
    case RAK_SHOW:
        ShowWindow(m_window, SW_SHOWNORMAL);
        return 1;
    case RAK_CLOSEFILE:
        return CloseFile();
    default:
        return static_cast<LRESULT>(RAKR_PENDING);
    }
}

uint16_t Engine::Pause()
{
    switch (m_state) {
    case RAKS_PLAYING:
        // Read while the state is still RAKS_PLAYING; after the change Position would return the
        // old m_resumeAt.
        m_resumeAt = Position();
        StopOutput();
        m_state = RAKS_PAUSED;
        break;
    case RAKS_RECORDING:
        // The take waits in standby; Play goes on with it.
        m_recorder.Pause();
        KillTimer(m_window, kStatusTimer);
        m_state = RAKS_STANDBY;
        break;
    case RAKS_STANDBY:
        StartRecording();
        break;
    case RAKS_PAUSED:
        // Pause again goes on, as Play does.
        Play();
        break;
    default:
        break;
    }
    // The answer is the same whatever the state became: a paused take is in RAKS_STANDBY, and a
    // second Pause has set things going again. RAK_GETSTATE tells them apart.
    return RAKS_PAUSED;
}

size_t Engine::TakeLimit() const
{
    // A longer take could not be read back.
    const size_t most = kMaxWaveFileBytes - kWaveHeaderBytes;
    const size_t rate = Recorder::TakeFormat().wf.nAvgBytesPerSec;
    // In bytes; 0 seconds means no limit but the file size. For example, 10 seconds at 22050 bytes
    // a second allow 220500 bytes.
    return m_script.takeSeconds ? std::min(most, size_t { m_script.takeSeconds } * rate) : most;
}

// Ends in standby with the input open; Play or Pause then starts the take. The input is opened
// before anyone is asked, so no decision about an older take is demanded for a recording that
// cannot start.
uint16_t Engine::Record()
{
    if (m_state == RAKS_STANDBY) {
        // Record again leaves standby; a paused take is kept.
        FinishTake();
        return m_state;
    }
    // A take never starts over a running transport.
    if (m_state == RAKS_PLAYING || m_state == RAKS_RECORDING)
        return m_state;
    if (const MMRESULT error = m_recorder.Open(m_window, TakeLimit())) {
        // The box disables m_window while it is up, so OnMessage turns away the master's orders
        // until it is closed.
        MessageBox(m_window, error == MMSYSERR_NODRIVER ? kNoInput : kInputBusy, kFonotekCaption,
            MB_ICONEXCLAMATION | MB_OK);
        return m_state;
    }
    // A take the master did not close is asked about before the next one starts.
    if (Notify(RAKN_RECORDREQUEST, 0) != kRecordAllowed || !DecideTake()) {
        m_recorder.Close();
        return m_state;
    }
    CloseTake();
    StopOutput();
    m_resumeAt = 0;
    m_state = RAKS_STANDBY;
    ShowFile();
    return m_state;
}

uint16_t Engine::StartRecording()
{
    if (m_recorder.Start() != MMSYSERR_NOERROR) {
        // A paused take that cannot go on is kept as the clip with what it has so far.
        FinishTake();
        return m_state;
    }
    m_state = RAKS_RECORDING;
    SetTimer(m_window, kStatusTimer, kStatusMs, nullptr);
    return m_state;
}

void Engine::OnTakeData()
{
    m_recorder.Collect();
    // Tested after collecting, so the data just taken in counts towards the limit given to Open.
    if (m_recorder.Full())
        StopTake();
}

// Quit, CloseFile and QueryEndSession call this first, so a running take becomes a finished one
// that can be decided about. Without a take it does nothing.
void Engine::StopTake()
{
    if (!Recording())
        return;
    FinishTake();
    SendStatus(RAKS_STOPPED, false);
}

void Engine::FinishTake()
{
    m_recorder.Close();
    KillTimer(m_window, kStatusTimer);
    m_state = RAKS_STOPPED;
    WaveClip take = m_recorder.TakeAway();
    // Nothing was heard, as when Record is pressed twice without Play. A file that was open before
    // stays the clip.
    if (take.data.empty()) {
        ShowFile();
        return;
    }
    StopOutput();
    // Copied, because Hold below is given the take itself.
    m_clip = take;
    m_clipIsTake = true;
    m_loaded = true;
    m_resumeAt = 0;
    // Without a temporary file the take is still the clip, which Save As and RAK_SAVE can write.
    LPCSTR file = m_take.Hold(std::move(take));
    lstrcpyn(m_path, file, sizeof m_path);
    ShowFile();
    if (file[0])
        Notify(RAKN_RECORDFILE, reinterpret_cast<LPARAM>(file));
}

LRESULT Engine::Quit()
{
    if (!m_script.quit)
        return kNotQuit;
    StopTake();
    if (!DecideTake())
        return kNotQuit;
    CloseTake();
    return 1;
}

// Answers kClosed, kCancelled or, for a take saved under a name, the address of that name.
LRESULT Engine::CloseFile()
{
    StopTake();
    if (!DecideTake())
        return kCancelled;
    // Decided about and still held: saved under a name.
    const bool kept = m_take.Held();
    // Copied before CloseTake releases the take; the member outlives this call, so the master can
    // still read the name when the result reaches it.
    if (kept)
        lstrcpyn(m_keptPath, m_take.SavedPath(), sizeof m_keptPath);
    CloseTake();
    return kept ? reinterpret_cast<LRESULT>(m_keptPath) : kClosed;
}

// False means the decision was called off, and the caller must leave the take alone. A take no
// longer held after the decision was given up, so its clip goes too.
bool Engine::DecideTake()
{
    if (!m_take.Decide(m_window))
        return false;
    if (!m_take.Held())
        CloseTake();
    return true;
}

// Expects the decision to have been made: a take still held counts as saved, and its clip stays
// open under the saved name. Otherwise the clip is emptied. The release comes last because the
// saved path is read from m_take.
void Engine::CloseTake()
{
    if (m_clipIsTake) {
        m_clipIsTake = false;
        if (m_take.Held()) {
            lstrcpyn(m_path, m_take.SavedPath(), sizeof m_path);
        } else {
            StopOutput();
            m_clip = WaveClip {};
            m_loaded = false;
            m_path[0] = '\0';
            m_resumeAt = 0;
            m_state = RAKS_STOPPED;
        }
    }
    m_take.Release();
    ShowFile();
}

void Engine::SaveAs()
{
    if (m_clipIsTake && !Recording())
        (void)m_take.SaveAs(m_window);
    ShowFile();
}

// FALSE, when the decision is called off, keeps Windows from ending the session.
BOOL Engine::QueryEndSession()
{
    StopTake();
    return DecideTake();
}

void Engine::EndSession(bool ending)
{
    // `ending` is false when the session goes on after all, and the take's file is then still
    // needed.
    if (ending)
        m_take.DeleteFile();
}

void Engine::ShowFile()
{
    LPCSTR name = m_loaded ? m_path : kNoFile;
    // A take without a saved name has at most a temporary path in m_path, so it is shown as
    // untitled instead.
    if (Recording() || (m_clipIsTake && !m_take.SavedPath()[0]))
        name = kUntitled;
    else if (m_clipIsTake)
        name = m_take.SavedPath();
    ShowFileName(m_window, name, m_clipIsTake && !Recording());
}

} // namespace fonotek
