/*
 * Turns a 16-bit level into the codec's loopback register value and keeps it as a number in an INI
 * file. Detection settles which unlock value the chip answers to, and every configuration read
 * writes that value first, so detection must come before a set on a chip of the second variant.
 * The level, the loaded flag and the unlock value share one static state; a set changes the level
 * there even when no codec is found.
 */
#include "MonitorLevel.h"

#include "platform/Ports.h"
#include "platform/Profile.h"
#include "platform/SoundController.h"
#include "rack/Settings.h"

#include <algorithm>
#include <cstdio>

namespace {

namespace quanz = platform::quanz;

constexpr const char* kSection = "DURNOVA";
constexpr const char* kKey = "Monitor";
constexpr uint8_t kCodeOn = 0x60;
constexpr int kHighestCode = 127;
constexpr int kMostAttenuation = 63;

struct MonitorState {
    uint16_t level = 0;
    bool loaded = false;
    uint8_t unlock = quanz::kUnlockFirst;
};

MonitorState g_monitor;

// One configuration register, with interrupts masked so that nothing comes between the unlock and
// the access.
uint8_t ReadConfig(int index)
{
    _disable();
    outp(quanz::kIndexPort, g_monitor.unlock);
    auto value = static_cast<uint8_t>(inp(quanz::kConfigPort + static_cast<unsigned>(index)));
    _enable();
    return value;
}

// Stores the unlock value before reading, because ReadConfig takes it from the shared state; a
// match therefore leaves the right value in place.
bool Answers(uint8_t unlock, uint8_t answer)
{
    g_monitor.unlock = unlock;
    return (ReadConfig(quanz::kIdentityRegister) & quanz::kAnswerMask) == answer;
}

} // namespace

int DetectQuanzChip()
{
    if (Answers(quanz::kUnlockFirst, quanz::kAnswerFirst) || Answers(quanz::kUnlockSecond, quanz::kAnswerSecond))
        return 1;
    g_monitor.unlock = quanz::kUnlockFirst;
    return 0;
}

WORD GetCodecBase()
{
    uint8_t reg = ReadConfig(quanz::kCodecRegister);
    if (!(reg & quanz::kCodecEnabled))
        return 0;
    return static_cast<WORD>(quanz::kCodecBases[(reg >> quanz::kCodecBaseShift) & 3]);
}

WORD SetMonitorLevel(WORD, DWORD value)
{
    g_monitor.level = LOWORD(value);
    // Level 32768 gives 0x60 | 16 = 112, and then (127 - 112) * 4 + 1 = 61. Level 0 writes 0,
    // which turns the loopback off.
    uint8_t code = g_monitor.level ? static_cast<uint8_t>(kCodeOn | ((g_monitor.level >> 11) & 0x1F)) : 0;
    if (WORD base = GetCodecBase()) {
        // Bit 0 turns the loopback on; bits 2 to 7 hold the attenuation.
        int loopback = code ? std::min(kHighestCode - code, kMostAttenuation) * 4 + 1 : 0;
        outp(base + quanz::kCodecIndexOffset, quanz::kCodecLoopback);
        outp(base + quanz::kCodecDataOffset, loopback);
    }
    return 0;
}

WORD GetMonitorLevel(WORD, DWORD* value)
{
    if (!g_monitor.loaded) {
        LoadMonitorLevel();
        g_monitor.loaded = true;
    }
    *value = g_monitor.level;
    return 0;
}

void LoadMonitorLevel()
{
    UINT stored = GetPrivateProfileInt(kSection, kKey, 0, kBrisantaSettings.fileName);
    SetMonitorLevel(0, static_cast<uint16_t>(stored * 2));
}

void SaveMonitorLevel()
{
    char text[8];
    std::snprintf(text, sizeof text, "%u", static_cast<unsigned>(g_monitor.level >> 1));
    WritePrivateProfileString(kSection, kKey, text, kBrisantaSettings.fileName);
}

void ResetMonitorLevel()
{
    // Touches neither the codec nor the INI file; clearing the loaded flag makes the next read
    // load the file again.
    g_monitor = MonitorState {};
}
