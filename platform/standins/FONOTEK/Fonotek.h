#pragma once
// The wave editor's stand-in as the front panel drives it: a hidden program that speaks the slave
// protocol as the wave engine, plays wave files through the wave output with their position and
// levels, records takes from the wave input and keeps each until its user decides about it, and
// fails where FONOTEK.INI's [Script] section tells it to.

#include "Recorder.h"
#include "Take.h"

#include "protocol/SlaveProtocol.h"

#include "platform/Messages.h"

#include <vector>

namespace fonotek {

// [Script] in FONOTEK.INI: what a test makes the engine do.
struct Script {
    bool hello = true; // "Hello": 0 answers the start with a hello of no window and ends
    bool ready = true; // "Ready": 0 never reports being ready
    int replyMode = -1; // "Reply": 0, 1 or 2 instead of what the command line asks
    bool quit = true; // "Quit": 0 refuses to quit
    bool open = true; // "Open": 0 opens no file
    bool silent = false; // "Silent": 1 never completes a deferred command
    UINT takeSeconds = 0; // "TakeSeconds": the longest take; 0 as long as a wave file may be
    static Script Read();
};

inline constexpr UINT kStatusMs = 50;
inline constexpr DWORD kWindBytesSeconds = 5;

class Engine {
public:
    Engine(HWND master, uint16_t replyMode, Script script);
    ~Engine();

    BOOL Attach(HWND window);
    LRESULT OnMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    void OnTimer();
    // A buffer came back from the wave input.
    void OnTakeData();
    // The window's Save As: the take under a name its user chooses.
    void SaveAs();
    // The session may end once its user decided about the take; when it ends, no temporary file stays.
    BOOL QueryEndSession();
    void EndSession(bool ending);

    const Script& Scripted() const { return m_script; }
    HWND Master() const { return m_master; }
    LRESULT Notify(uint8_t code, LPARAM lParam, uint8_t slot = 0);

private:
    LRESULT Deferred(uint8_t code, LPARAM lParam);
    uint16_t Play();
    uint16_t Pause();
    void Wind(int direction, WORD code);
    void StartOutput(size_t from);
    void StopOutput();
    // The clip the position and levels are of: the take while recording.
    const WaveClip& Shown() const;
    size_t Position() const;
    void SendStatus(uint16_t state, bool levels);

    bool Recording() const { return m_state == RAKS_RECORDING || m_state == RAKS_STANDBY; }
    size_t TakeLimit() const;
    uint16_t Record();
    uint16_t StartRecording();
    // Ends the recording; a take with anything in it becomes the clip and goes to a temporary
    // file, which the master is told of.
    void FinishTake();
    // Ends a recording under way, and tells the master.
    void StopTake();
    LRESULT Quit();
    LRESULT CloseFile();
    // Asks about a take not decided about; false when its user cancelled. A dropped take is closed.
    bool DecideTake();
    // After the decision: a kept take stays the clip under its name, a dropped one is unloaded.
    void CloseTake();
    // The window names the file held.
    void ShowFile();

    HWND m_window;
    HWND m_master;
    UINT m_message = 0;
    uint16_t m_replyMode;
    Script m_script;
    WaveClip m_clip;
    bool m_loaded = false;
    bool m_clipIsTake = false; // the clip is the last take, not a file the master opened
    char m_path[kFonotekPathSize] = "";
    HWAVEOUT m_out;
    std::vector<WAVEHDR> m_headers;
    uint16_t m_state = RAKS_STOPPED;
    size_t m_resumeAt = 0; // where play starts while not playing
    size_t m_playFrom = 0;
    DWORD m_playStartMs = 0;
    SlaveStatus m_status;
    Recorder m_recorder;
    Take m_take;
    // Where a closed take was kept; the master reads it after the close.
    char m_keptPath[kFonotekPathSize] = "";
};

} // namespace fonotek
