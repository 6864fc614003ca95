#pragma once
// The wave editor's stand-in as the front panel drives it: a hidden program that speaks the slave
// protocol as the wave engine, plays wave files through the wave output with their position and
// levels, and fails where FONOTEK.INI's [Script] section tells it to.

#include "WaveFile.h"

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
    bool cancelClose = false; // "CancelClose": 1 cancels closing a file
    bool open = true; // "Open": 0 opens no file
    bool silent = false; // "Silent": 1 never completes a deferred command
    static Script Read();
};

inline constexpr UINT kStatusMs = 50;
inline constexpr DWORD kWindBytesSeconds = 5;
inline constexpr size_t kFonotekPathSize = 146;

class Engine {
public:
    Engine(HWND master, uint16_t replyMode, Script script);
    ~Engine();

    BOOL Attach(HWND window);
    LRESULT OnMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    void OnTimer();

    const Script& Scripted() const { return m_script; }
    HWND Master() const { return m_master; }
    LRESULT Notify(uint8_t code, LPARAM lParam, uint8_t slot = 0);

private:
    LRESULT Deferred(uint8_t code, LPARAM lParam);
    uint16_t Play();
    void Wind(int direction, WORD code);
    void StartOutput(size_t from);
    void StopOutput();
    size_t Position() const;
    void SendStatus(uint16_t state, bool levels);

    HWND m_window;
    HWND m_master;
    UINT m_message = 0;
    uint16_t m_replyMode;
    Script m_script;
    WaveClip m_clip;
    bool m_loaded = false;
    char m_path[kFonotekPathSize] = "";
    HWAVEOUT m_out;
    std::vector<WAVEHDR> m_headers;
    uint16_t m_state = RAKS_STOPPED;
    size_t m_resumeAt = 0; // where play starts while not playing
    size_t m_playFrom = 0;
    DWORD m_playStartMs = 0;
    SlaveStatus m_status;
};

} // namespace fonotek
