#include "Fonotek.h"

#include "platform/Profile.h"
#include "platform/Strings.h"
#include "platform/Tasks.h"
#include "platform/Windows.h"

#include <algorithm>

namespace fonotek {

namespace {

constexpr const char* kScriptFile = "FONOTEK.INI";
constexpr const char* kScriptSection = "Script";
constexpr UINT kStatusTimer = 1;
constexpr LRESULT kCancelled = 2;
// The output gets the clip in buffers of about a second.
constexpr size_t kBufferSeconds = 1;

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
    script.replyMode = static_cast<int>(GetPrivateProfileInt(kScriptSection, "Reply", 0xFFFF, kScriptFile));
    if (script.replyMode > RAKM_ASYNC2)
        script.replyMode = -1;
    script.quit = ScriptFlag("Quit", true);
    script.cancelClose = ScriptFlag("CancelClose", false);
    script.open = ScriptFlag("Open", true);
    script.silent = ScriptFlag("Silent", false);
    return script;
}

Engine::Engine(HWND master, uint16_t replyMode, Script script)
    : m_master(master)
    , m_replyMode(script.replyMode >= 0 ? static_cast<uint16_t>(script.replyMode) : replyMode)
    , m_script(script)
{
    m_message = RegisterWindowMessage(kSlaveMessageName);
}

Engine::~Engine()
{
    StopOutput();
}

BOOL Engine::Attach(HWND window)
{
    m_window = window;
    return Notify(RAKN_HELLO, MAKELPARAM(window.value, 0)) != 0;
}

LRESULT Engine::Notify(uint8_t code, LPARAM lParam, uint8_t slot)
{
    if (!IsWindow(m_master))
        return 0;
    return SendMessage(m_master, m_message, SlaveWParam(code, slot), lParam);
}

size_t Engine::Position() const
{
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
    m_playFrom = std::min(from, m_clip.data.size());
    m_playStartMs = GetTickCount();
    if (waveOutOpen(&m_out, 0, &m_clip.format.wf, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR) {
        m_out = HWAVEOUT();
        return;
    }
    const size_t step = std::max<size_t>(m_clip.format.wf.nAvgBytesPerSec * kBufferSeconds, 1);
    m_headers.reserve((m_clip.data.size() - m_playFrom) / step + 1);
    for (size_t at = m_playFrom; at < m_clip.data.size(); at += step) {
        WAVEHDR& header = m_headers.emplace_back();
        header.lpData = reinterpret_cast<LPSTR>(m_clip.data.data() + at);
        header.dwBufferLength = static_cast<DWORD>(std::min(step, m_clip.data.size() - at));
        waveOutPrepareHeader(m_out, &header, sizeof header);
        waveOutWrite(m_out, &header, sizeof header);
    }
}

void Engine::StopOutput()
{
    if (m_out) {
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
    if (!m_loaded)
        return m_state;
    if (m_state == RAKS_ENDED)
        m_resumeAt = 0;
    StartOutput(m_resumeAt);
    m_state = RAKS_PLAYING;
    SetTimer(m_window, kStatusTimer, kStatusMs, nullptr);
    return m_state;
}

void Engine::Wind(int direction, WORD code)
{
    // Presses and repeats move; the release only ends the wind.
    if (!m_loaded || (code != 1 && code != 3))
        return;
    const size_t at = Position();
    const size_t step = m_clip.format.wf.nAvgBytesPerSec * kWindBytesSeconds;
    const size_t to = direction > 0 ? std::min(at + step, m_clip.data.size()) : (at > step ? at - step : 0);
    if (m_state == RAKS_PLAYING)
        StartOutput(to);
    else
        m_resumeAt = to;
}

void Engine::SendStatus(uint16_t state, bool levels)
{
    const DWORD rate = m_clip.format.wf.nAvgBytesPerSec;
    const size_t at = Position();
    const uint32_t seconds = rate ? static_cast<uint32_t>(at / rate) : 0;
    m_status.state = state;
    m_status.minutes = static_cast<uint16_t>(seconds / 60 % 60);
    m_status.seconds = static_cast<uint16_t>(seconds % 60);
    m_status.count = kSlaveLevelCount;
    std::fill(std::begin(m_status.levels), std::end(m_status.levels), int16_t(0));
    if (levels && rate)
        PeakLevels(m_clip, at, at + rate * kStatusMs / 1000, m_status.levels[0], m_status.levels[1]);
    Notify(RAKN_STATUS, reinterpret_cast<LPARAM>(&m_status));
}

void Engine::OnTimer()
{
    if (m_state != RAKS_PLAYING) {
        KillTimer(m_window, kStatusTimer);
        return;
    }
    if (Position() >= m_clip.data.size()) {
        StopOutput();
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
    switch (code) {
    case RAK_FORWARD:
    case RAK_REWIND: {
        const uint16_t before = m_state;
        Wind(code == RAK_FORWARD ? 1 : -1, LOWORD(static_cast<uint64_t>(lParam)));
        return before;
    }
    case RAK_GETPOSITION: {
        if (!m_loaded || !m_clip.format.wf.nAvgBytesPerSec)
            return static_cast<LRESULT>(0xFFFFFFFFu);
        return SlaveResult16(static_cast<int16_t>(Position() / m_clip.format.wf.nAvgBytesPerSec));
    }
    case RAK_GETSTATE:
        return m_state;
    case RAK_QUERYASYNC:
        if (m_replyMode == RAKM_ASYNC2)
            return static_cast<LRESULT>(RAKR_ASYNC2);
        if (m_replyMode == RAKM_ASYNC) {
            ReplyMessage(static_cast<LRESULT>(RAKR_PENDING));
            Notify(RAKN_DONE, 1);
            return static_cast<LRESULT>(RAKR_PENDING);
        }
        return 1;
    default:
        break;
    }
    ReplyMessage(static_cast<LRESULT>(RAKR_PENDING));
    if (m_script.silent)
        return static_cast<LRESULT>(RAKR_PENDING);
    const LRESULT result = Deferred(code, lParam);
    if (m_replyMode != RAKM_SYNC)
        Notify(RAKN_DONE, result, m_replyMode == RAKM_ASYNC2 ? SlaveSlot(wParam) : 0);
    if (code == RAK_QUIT && result == 1)
        DestroyWindow(m_window);
    return static_cast<LRESULT>(RAKR_PENDING);
}

LRESULT Engine::Deferred(uint8_t code, LPARAM lParam)
{
    switch (code) {
    case RAK_QUIT:
        return m_script.quit ? 1 : 0;
    case RAK_PLAY:
        return Play();
    case RAK_STOP:
        StopOutput();
        m_resumeAt = 0;
        m_state = RAKS_STOPPED;
        SendStatus(RAKS_STOPPED, false);
        return m_state;
    case RAK_PAUSE:
        if (m_state == RAKS_PLAYING) {
            m_resumeAt = Position();
            StopOutput();
            m_state = RAKS_PAUSED;
        }
        return RAKS_PAUSED;
    case RAK_RECORD:
        // Without a take to record into, the state stays.
        return m_state;
    case RAK_OPEN: {
        const auto* path = reinterpret_cast<LPCSTR>(lParam);
        WaveClip clip;
        if (!m_script.open || !path || !ReadWaveFile(path, clip))
            return 0;
        StopOutput();
        m_clip = std::move(clip);
        m_loaded = true;
        lstrcpyn(m_path, path, sizeof m_path);
        m_resumeAt = 0;
        m_state = RAKS_STOPPED;
        return 1;
    }
    case RAK_SAVE: {
        const auto* path = reinterpret_cast<LPCSTR>(lParam);
        return m_loaded && path && WriteWaveFile(path, m_clip) ? 1 : 0;
    }
    case RAK_SHOW:
        ShowWindow(m_window, SW_SHOWNORMAL);
        return 1;
    case RAK_CLOSEFILE:
        return m_script.cancelClose ? kCancelled : 1;
    default:
        return static_cast<LRESULT>(RAKR_PENDING);
    }
}

} // namespace fonotek
