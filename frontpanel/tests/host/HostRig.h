#pragma once
// The test host's objects as a test reads them: the application object, the wave player's engine,
// play list and transport, the doors, and which units refuse to close.

#include "platform/Messages.h"

class DoorAnimator;
class FilePlayList;
class RackApp;
class SlaveEngine;
class Transport;

struct HostRig {
    RackApp* app = nullptr;
    SlaveEngine* engine = nullptr;
    FilePlayList* list = nullptr;
    Transport* transport = nullptr;
    DoorAnimator* doors = nullptr;
    BOOL refuseClose[5] = {};
};

// Posted to the wave player's panel: lParam a path to add to its list; then its first item.
inline constexpr UINT UM_HOST_ADDITEM = WM_USER + 50;
inline constexpr UINT UM_HOST_FIRST = WM_USER + 51;

using HostRigProc = HostRig* (*)();
