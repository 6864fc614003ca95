#pragma once
// The test host's objects as a test reads them: the application object, the player units, the
// doors, and which units refuse to close.

#include "platform/Messages.h"

class DoorAnimator;
class PlayerPanel;
class RackApp;

struct HostRig {
    RackApp* app = nullptr;
    PlayerPanel* wave = nullptr;
    PlayerPanel* midi = nullptr; // null unless the host was asked for the real MIDI player
    DoorAnimator* doors = nullptr;
    BOOL refuseClose[5] = {};
};

// Sent to a player's panel: lParam a path to add to its list; its first item; wParam a play mode.
inline constexpr UINT UM_HOST_ADDITEM = WM_USER + 50;
inline constexpr UINT UM_HOST_FIRST = WM_USER + 51;
inline constexpr UINT UM_HOST_SETMODE = WM_USER + 52;

using HostRigProc = HostRig* (*)();
