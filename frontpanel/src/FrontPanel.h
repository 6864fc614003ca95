#pragma once
// The front panel's program-wide objects, made by WinMain (or a test) and reachable for the whole
// run: the instance, the button-face brush, the resource cache, the door animations, the about box
// and the application object.

#include "platform/Types.h"

class AboutBox;
class CommandLine;
class DoorAnimator;
class RackApp;
class ResourceCache;

struct FrontPanelContext {
    HINSTANCE instance;
    HBRUSH faceBrush;
    ResourceCache* cache = nullptr;
    DoorAnimator* doors = nullptr;
    AboutBox* about = nullptr;
    RackApp* app = nullptr;
    // The parsed command line while the units open at start-up; null otherwise.
    const CommandLine* commandLine = nullptr;
};

FrontPanelContext& FrontPanel();

// The caption of the program's message boxes.
inline constexpr const char* kBrisantaCaption = "Brisanta";

// BRISANTA.INI's sections and keys, as numbered in its settings table.
enum BrisantaSection { kMainSettings = 0, kMixerSection = 1, kCdPlayer = 2, kDatPlayer = 3, kMidiPlayer = 4 };
enum BrisantaKey { kDirKey = 0, kListDirKey = 1, kComponentOrderKey = 6, kEditorKey = 8, kAutoAuditionKey = 9 };
