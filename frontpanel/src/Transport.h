#pragma once
// A player's transport buttons, play and pause lamps, blinking record button and time display:
// buttons become engine calls, the state is the last one the engine reported, and at the end of an
// item the play list steps on by its mode.

#include "platform/Messages.h"

#include <cstdint>

class PlayerEngine;
class PlayListBase;

inline constexpr UINT kBlinkTimer = 705;
inline constexpr UINT kBlinkMs = 250;
inline constexpr WPARAM kWindRepeatMs = 250;

class Transport {
public:
    Transport(BOOL hasRecord, PlayerEngine* engine, PlayListBase* list, uint8_t initialState, BOOL hasLamps);
    ~Transport();
    Transport(const Transport&) = delete;
    Transport& operator=(const Transport&) = delete;

    // The transport part of a panel's dialog procedure.
    BOOL DlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    void Init(HWND panel);
    BOOL OnCommand(int id, WORD code);
    void OnTimer(UINT id);

    uint8_t Play();
    // Play as the user asks for it: an item that failed to load before is tried again.
    uint8_t UserPlay();
    uint8_t Stop();
    uint8_t Pause();
    uint8_t Record();
    void Forward(WORD code);
    void Rewind(WORD code);
    void Edit();
    void SetState(uint8_t state);
    void ShowTime(int minutes, int seconds);
    void MarkEnded();

    uint8_t State() const { return m_state; }
    BOOL Locked() const { return m_locked; }
    BOOL Played() const { return m_played; }
    UINT BlinkTimer() const { return m_blinkTimer; }
    BOOL BlinkPhase() const { return m_blinkPhase; }

private:
    void SetLamps(BOOL play, BOOL pause);
    void KillBlink();
    void ShowRecordPicture(bool on);
    // The steps of the stopped state from stopping the blink on.
    void Stopped(bool clearPlayed);

    struct Pictures {
        HBITMAP stop, play, pause, rewind, forward, recordOff, recordOn;
    };

    HWND m_panel;
    Pictures m_pictures;
    UINT m_blinkTimer = 0;
    BOOL m_hasRecord;
    BOOL m_hasLamps;
    PlayerEngine* m_engine;
    PlayListBase* m_list;
    int m_shownMinutes = 0;
    int m_shownSeconds = 0;
    uint8_t m_state;
    BOOL m_blinkPhase = FALSE;
    BOOL m_locked;
    BOOL m_played = FALSE;
};
