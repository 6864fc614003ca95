#pragma once
// What the transport pane's Play, Stop, Pause and Record do to the song's transport, apart from how
// the pane shows it: the pane (or a test's main window) passes their commands here.
//
// Task code only.

#include "platform/Types.h"

#include <cstdint>

inline constexpr UINT IDS_RECORD_PREEMPTED = 11387;
inline constexpr UINT IDS_RECORD_OUT_OF_MEMORY = 11388;

class TransportActions {
public:
    virtual ~TransportActions() = default;

    // The command of control `id` with the button code; false for ids that are not Play, Stop, Pause
    // or Record.
    bool OnCommand(WPARAM id, WORD code, LPARAM lParam);

    uint16_t resume = 0; // playback paused by a wind or a locate, to go on at its end

protected:
    // The record button's look after a change of the flags; the status pane's refresh.
    virtual void UpdateRecordLook() { }
    virtual void RefreshStatusPane(WPARAM) { }

private:
    void Play();
    void Stop(WORD code, LPARAM lParam);
    void Pause();
    void Record();
    // The position back at the return point, its bar and beat recomputed.
    void ReturnToStart();
};

// UM_TRANSPORT with the code and the song's position to the main window, which passes it on.
void NotifyMainWindow(WPARAM code);
