#pragma once
// What a player unit drives its medium through: play, stop, pause, wind, record, load, show,
// start and shut down, and the hooks of the door animation. State codes are the RAKS_ codes in
// the low byte.

#include "platform/Messages.h"

#include <cstdint>

class PlayListBase;
class Transport;

class PlayerEngine {
public:
    PlayerEngine() = default;
    virtual ~PlayerEngine() = default;
    PlayerEngine(const PlayerEngine&) = delete;
    PlayerEngine& operator=(const PlayerEngine&) = delete;

    virtual uint8_t Play() = 0;
    virtual uint8_t Stop() = 0;
    virtual uint8_t Pause() = 0;
    // The button's notification code.
    virtual uint8_t Forward(WORD code) = 0;
    virtual uint8_t Rewind(WORD code) = 0;
    virtual uint8_t GetState() = 0;
    // 1 started, 0 failed.
    virtual BOOL Start(HWND panel) = 0;
    // 1 done, 0 refused.
    virtual BOOL Shutdown() = 0;
    virtual LRESULT HandleMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) = 0;
    virtual LRESULT Edit() = 0;
    virtual uint8_t Record() = 0;
    virtual void SetTransport(Transport* transport) = 0;
    // 1 loaded, 2 cancelled, 0 failed.
    virtual int Load(LPCSTR path) = 0;
    virtual void AnimateRun() { }
    virtual void AnimateDoorOpen() { }
    virtual void AnimateDoorClose() { }
    virtual void AnimateStop() { }
    // A transport that starts locked ignores its buttons until the engine is ready.
    virtual BOOL StartsLocked() { return 0; }

    void SetPlayList(PlayListBase* list) { m_playList = list; }
    // The play list ran out of items.
    void MarkEnded();
    void StopTransport();

    HWND Panel() const { return m_panel; }
    Transport* TransportOf() const { return m_transport; }
    PlayListBase* PlayList() const { return m_playList; }

protected:
    HWND m_panel;
    Transport* m_transport = nullptr;
    PlayListBase* m_playList = nullptr;
};
