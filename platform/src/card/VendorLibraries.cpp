/*
 * Answers the calls of several vendor mixer libraries from one virtual card, turning each
 * library's own conventions into reads and writes of named registers. A call typically logs its
 * arguments, checks the profile for a failure it asks for, then uses Read, ReadLevel or Write on a
 * path such as "mmmixer.3" or "aria.level.0". Nothing is kept here between calls: registers,
 * profile and loaded windows belong to the VirtualCard, fetched anew through Card(). Only the
 * AWP2MIX calls also post window messages after a change. The checks at the top decide from the
 * profile whether a library loads and which names it offers.
 */
#include "card/VendorLibraries.h"

#include "card/VirtualCard.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

namespace platform::card {

namespace {

using testing::kPointerArg;

VirtualCard& Card() { return VirtualCard::Get(); }

std::string Indexed(std::string_view what, DWORD index) { return std::string(what) + "." + std::to_string(index); }

bool SameName(std::string_view a, std::string_view b)
{
    // The size test must come first: std::equal with three iterators reads as many characters from
    // b as a has.
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return std::toupper(x) == std::toupper(y); });
}

} // namespace

bool LibraryMayLoad(LPCSTR fileName)
{
    const LibrarySpec* spec = fileName ? Card().Library(fileName) : nullptr;
    return spec && spec->onDisk && !spec->loadFails;
}

bool LibraryExports(LPCSTR fileName, LPCSTR exportName)
{
    const LibrarySpec* spec = fileName ? Card().Library(fileName) : nullptr;
    if (!spec || !exportName)
        return false;
    // Only the missing list decides here; onDisk and loadFails are LibraryMayLoad's concern.
    return std::none_of(spec->missingExports.begin(), spec->missingExports.end(),
        [&](const std::string& missing) { return SameName(missing, exportName); });
}

bool MmSystemExports(LPCSTR exportName)
{
    // Only names starting with lower-case "mixer" depend on the profile: "mixerOpen" follows
    // mmsystemMixerExports, while "waveOutOpen" or a null name gives true.
    return !exportName || std::strncmp(exportName, "mixer", 5) != 0 || Card().Profile().mmsystemMixerExports;
}

namespace vendor {

// MMMIXER

WORD mixGetNumDevs()
{
    Card().Log("mixGetNumDevs", 0, 0, 0, 0);
    return static_cast<WORD>(Card().Profile().mmMixers.size());
}

WORD mixGetDevCaps(WORD device, LPVOID caps, WORD size)
{
    // Logged before the checks, so a refused call is recorded too; kPointerArg stands in for the
    // address, which would differ from run to run.
    Card().Log("mixGetDevCaps", device, 0, kPointerArg, size);
    const auto& devices = Card().Profile().mmMixers;
    if (device >= devices.size() || devices[device].capsFail || !caps)
        return 1;
    uint8_t record[kMmMixerCapsSize] = {};
    std::memcpy(record + 8, "Mixer", 5);
    std::memcpy(record + 38, &devices[device].destinations, 2);
    std::memcpy(record + 40, &devices[device].connections, 2);
    // Copies no more than the caller's size: with 40 the destinations word at 38 arrives, but the
    // connections word at 40 does not.
    std::memcpy(caps, record, std::min<size_t>(size, sizeof record));
    return 0;
}

WORD mixOpen(WORD* handle, WORD, DWORD)
{
    Card().Log("mixOpen", 0, 0, kPointerArg, 0);
    if (!handle || Card().Profile().mmMixers.empty() || Card().Profile().mmMixerOpenFails)
        return 1;
    *handle = 1;
    return 0;
}

WORD mixClose(WORD handle)
{
    Card().Log("mixClose", handle, 0, 0, 0);
    return 0;
}

WORD mixGetErrorText(WORD, LPSTR text, WORD size)
{
    // snprintf cuts the text to fit and still terminates it, so a size of 6 yields "Mixer".
    if (text && size)
        std::snprintf(text, size, "%s", "Mixer error");
    return 0;
}

namespace {

// Tone has one register for the whole card, whatever the target; every other type shares the
// target's register, so target 3 gives "mmmixer.3".
std::string MmPath(WORD target, DWORD type)
{
    return type == kMmMixerTone ? std::string("mmmixer.tone") : Indexed("mmmixer", target);
}

} // namespace

WORD mixGetControl(WORD handle, WORD target, DWORD type, LPDWORD value)
{
    Card().Log("mixGetControl", handle, target, type, kPointerArg);
    if (!value)
        return 1;
    *value = Card().ReadLevel(MmPath(target, type));
    return 0;
}

WORD mixSetControl(WORD handle, WORD target, DWORD type, DWORD value)
{
    Card().Log("mixSetControl", handle, target, type, value);
    Card().Write(MmPath(target, type), value);
    return 0;
}

WORD mixGetConnections(WORD handle, WORD target, LPDWORD mask)
{
    Card().Log("mixGetConnections", handle, target, kPointerArg, 0);
    if (!mask)
        return 1;
    *mask = Card().Read("mmmixer.connections");
    return 0;
}

WORD mixSetConnections(WORD handle, WORD target, DWORD state)
{
    Card().Log("mixSetConnections", handle, target, state, 0);
    DWORD mask = Card().Read("mmmixer.connections");
    // Shifting a 32-bit value by 32 or more is undefined, so such a target gets an empty bit and
    // the mask is written back unchanged.
    DWORD bit = target < 32 ? 1u << target : 0;
    // State 2 connects and any other state disconnects: from mask 5, target 1 with state 2 gives
    // 7, and target 0 with state 0 gives 4.
    Card().Write("mmmixer.connections", state == 2 ? mask | bit : mask & ~bit);
    return 0;
}

// AWP2MIX

BOOL MixerExist()
{
    Card().Log("MixerExist", 0, 0, 0, 0);
    return Card().Profile().awpExists ? 1 : 0;
}

BOOL LoadMixer(HWND window, LPVOID)
{
    Card().Log("LoadMixer", window.value, 0, kPointerArg, 0);
    if (!Card().Profile().awpExists || Card().Profile().awpLoadFails)
        return 0;
    // Reached only on success, so a window whose load failed gets no change messages.
    Card().AddAwpWindow(window);
    return 1;
}

BOOL UnloadMixer(HWND window, LPVOID)
{
    Card().Log("UnloadMixer", window.value, 0, kPointerArg, 0);
    Card().RemoveAwpWindow(window);
    return 1;
}

LRESULT MixerControl(HWND window, UINT code, WPARAM wParam, LPARAM lParam)
{
    VirtualCard& card = Card();
    bool pointer = code == AWPM_GETLEVEL || (code == AWPM_GETMUTE && lParam);
    card.Log("MIXERCONTROL", window.value, code, wParam, pointer ? kPointerArg : lParam);
    // Stores the value before posting, so a window that reads the register on receiving the
    // message finds the new state. The calling window is notified too if it loaded the mixer.
    auto changed = [&](std::string_view path, DWORD value) {
        card.Write(path, value);
        card.PostAwpChange(code, wParam);
        return LRESULT(0);
    };
    DWORD mask = card.Read("awp.mutemask");
    const bool oneLine = !card.Profile().awpMuteMask && wParam >= 8;
    switch (code) {
    case AWPM_GETLEVEL: {
        if (!lParam)
            return 1;
        DWORD level = card.ReadLevel(Indexed("awp.line", wParam));
        // lParam must point to two WORDs, left then right, each holding a level from 0 to 255: a
        // register of 0x00400080 gives 0x80 and 0x40.
        auto* bytes = reinterpret_cast<WORD*>(lParam);
        bytes[0] = LOWORD(level) & 0xFF;
        bytes[1] = HIWORD(level) & 0xFF;
        return 0;
    }
    case AWPM_SETLEVEL:
        return changed(Indexed("awp.line", wParam), static_cast<DWORD>(lParam));
    case AWPM_GETSOURCE:
        return card.Read("awp.source");
    case AWPM_SETSOURCE:
        return changed("awp.source", wParam);
    case AWPM_GETMUTE:
        // With a pointer the caller gets the whole mask, both through it and as the result;
        // without one, the result is the single line's register.
        if (lParam) {
            *reinterpret_cast<DWORD*>(lParam) = mask;
            return static_cast<LRESULT>(mask);
        }
        return card.Read(Indexed("awp.mute", wParam));
    // Codes 8 and up mute one line each, except on the card whose every code is bits of the mute mask.
    case AWPM_MUTE:
        // With mask 1, code 2 gives mask 3. Code 8 sets "awp.mute.8" from lParam, or gives mask 9
        // on a card with awpMuteMask.
        return oneLine ? changed(Indexed("awp.mute", wParam), lParam ? 1 : 0) : changed("awp.mutemask", mask | wParam);
    case AWPM_UNMUTE:
        return oneLine ? changed(Indexed("awp.mute", wParam), 0) : changed("awp.mutemask", mask & ~DWORD(wParam));
    case AWPM_GETSWITCH:
        return card.Read("awp.switch");
    case AWPM_SETSWITCH:
        return changed("awp.switch", wParam ? 1 : 0);
    }
    return -1;
}

// ARIA

DWORD AriaMsg(UINT request, UINT wParam, DWORD_PTR value)
{
    VirtualCard& card = Card();
    bool pointer = request == 0 || request == 1 || request == 21;
    card.Log("AriaMsg", request, wParam, pointer ? kPointerArg : static_cast<int64_t>(value), 0);
    // For requests that answer through a pointer: the result is a status, 0 when stored and 1 when
    // the pointer is null.
    auto out = [&](DWORD v) {
        if (!value)
            return DWORD(1);
        *reinterpret_cast<DWORD*>(value) = v;
        return DWORD(0);
    };
    switch (request) {
    case 0: {
        if (!value)
            return 1;
        uint8_t record[kAriaCapsSize] = {};
        std::memcpy(record + kAriaFeatureWord, &card.Profile().ariaFeatures, 2);
        std::memcpy(record + kAriaCountWord, &card.Profile().ariaCount, 2);
        // The request carries no length, so the caller's buffer must hold all kAriaCapsSize bytes.
        std::memcpy(reinterpret_cast<void*>(value), record, sizeof record);
        return 0;
    }
    case 1:
        return out(card.ReadLevel(Indexed("aria.level", wParam)));
    case 2:
        card.Write(Indexed("aria.level", wParam), static_cast<DWORD>(value));
        return 0;
    case 3:
        // Requests 3, 5 and 7 return the register itself, so their result is a value and not a
        // status as in the other requests.
        return card.Read("aria.input");
    case 4:
        card.Write("aria.input", wParam);
        return 0;
    case 5:
        return card.Read(Indexed("aria.mute", wParam));
    case 6:
        card.Write(Indexed("aria.mute", wParam), static_cast<DWORD>(value));
        return 0;
    case 7:
        return card.Read(Indexed("aria.monitor", wParam));
    case 8:
        card.Write(Indexed("aria.monitor", wParam), static_cast<DWORD>(value));
        return 0;
    case 21:
        return out(card.Read(Indexed("aria.value", wParam)));
    case 22:
        card.Write(Indexed("aria.value", wParam), static_cast<DWORD>(value));
        return 0;
    }
    return 1;
}

// RHSIWAV

WORD GetWodmDevice()
{
    Card().Log("GetWodmDevice", 0, 0, 0, 0);
    return static_cast<WORD>(Card().Read("rhsi.wodm"));
}

void SetWodmDevice(WORD device)
{
    Card().Log("SetWodmDevice", device, 0, 0, 0);
    Card().Write("rhsi.wodm", device);
}

WORD GetWidmDevice()
{
    Card().Log("GetWidmDevice", 0, 0, 0, 0);
    return static_cast<WORD>(Card().Read("rhsi.widm"));
}

void SetWidmDevice(WORD device)
{
    Card().Log("SetWidmDevice", device, 0, 0, 0);
    Card().Write("rhsi.widm", device);
}

// SFX

void SfxSetVolume(WORD level) { Card().Write("sfx.volume", level); }
// Uses Read, not ReadLevel, so the volume is 0 until something writes it.
WORD SfxGetVolume() { return static_cast<WORD>(Card().Read("sfx.volume")); }
void SfxMixOn() { Card().Write("sfx.mix", 1); }
void SfxMixOff() { Card().Write("sfx.mix", 0); }
// Microphone and line share "sfx.input", so choosing one replaces the other.
void SfxMicLevel() { Card().Write("sfx.input", 1); }
void SfxLineLevel() { Card().Write("sfx.input", 0); }
void SfxCdHigh() { Card().Write("sfx.cd", 1); }
void SfxCdLow() { Card().Write("sfx.cd", 0); }

} // namespace vendor

} // namespace platform::card
