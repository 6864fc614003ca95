#pragma once
// The desktop's one virtual sound card, as a test (or a user, through [Card] "Profile" in
// VCARD.INI) poses it: a profile says which auxiliary devices with which driver dialect, which
// mixer-interface devices and controls, which vendor libraries on disk and which installable driver
// the card has. Every access through any path is logged; levels are kept as the raw values written,
// by register path:
//   aux<d>.volume, aux<d>.item.<code>, aux<d>.second.<code>, aux<d>.alt, aux<d>.tone.<line>,
//   aux<d>.inputs, aux<d>.outputs, aux<d>.value.<line>, aux<d>.recgain, aux<d>.mask,
//   aux<d>.master, aux<d>.synth, aux<d>.input, mixer.<id>.<index>, mixer.karaoke,
//   driver.level.<line>, driver.switch.<line>, driver.select, driver.mode, mmmixer.<target>,
//   mmmixer.tone, mmmixer.connections, awp.line.<n>, awp.mute.<line>, awp.mutemask, awp.source,
//   awp.switch, aria.level.<line>, aria.input, aria.mute.<line>, aria.monitor.<line>,
//   aria.value.<param>, rhsi.wodm, rhsi.widm, sfx.volume, and the volumes of the wave and MIDI
//   outputs: waveout<d>.volume, midiout<d>.volume, midimapper.volume
// A register named in `heard` scales what the desktop plays: its master, wave and synthesizer lines
// multiply the wave output and the software synthesizer, its CD lines the simulated drive's audio,
// its mute switch silences all. A heard level nobody wrote plays at full, and reads back so. A card
// with a record input records the source its multiplexer chose at that source's gain.

#include "platform/Mixer.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::card {

// How an auxiliary device's driver reads the private messages: the same number means different
// things in different dialects.
enum class Dialect { None, ItemProtocol, BitPair1525, Aztech, Mwave45, Card33 };
// A heard master, wave, synthesizer or CD level scales that output; a heard mute switch silences all.
enum class Heard { Master, Wave, Synth, Mute, Cd };

struct AuxSpec {
    std::string name = "Aux";
    WORD mid = 1;
    WORD pid = 1;
    VERSION driverVersion = 0x0100;
    WORD technology = AUXCAPS_AUXIN;
    DWORD support = AUXCAPS_VOLUME | AUXCAPS_LRVOLUME;
    bool capsFail = false;
    Dialect dialect = Dialect::None;
    DWORD capabilityWord = 0; // 1100 (item protocol), 0x4080 item 0 (Aztech)
    DWORD switchMaskWord = 0; // 0x4080 item 1 (Aztech)
    std::optional<DWORD> version; // answer to 0x4088; none: the message fails
    bool toneAnswers = true; // 0x4002 answers (BitPair1525)
};

struct MixerControlSpec {
    DWORD id = 0;
    WORD channels = 2;
    WORD items = 0; // a multiplexer or multi-item switch
    bool setFails = false;
};

struct MixerDeviceSpec {
    std::string name = "Mixer";
    DWORD destinations = 4;
    std::vector<MixerControlSpec> controls;
    bool karaoke = false;
    bool openFails = false;
};

// A library or driver file the card's software put in the system folder.
struct LibrarySpec {
    std::string name; // "MMMIXER.DLL"
    bool onDisk = true;
    bool loadFails = false;
    std::vector<std::string> missingExports;
};

struct MmMixerDeviceSpec {
    WORD destinations = 7;
    WORD connections = 2; // 2 or more: destinations can be connected
    bool capsFail = false;
    bool rightFirst = false; // a level's low word is its right side
};

// The record input of a mixer-interface card: the multiplexer choosing the source, and the gain
// control of its first item; each further item's gain is the next control.
struct RecordInputSpec {
    DWORD sources = 0;
    DWORD firstGain = 0;
};

struct CardProfile {
    std::string name;
    std::vector<AuxSpec> aux;
    std::vector<MixerDeviceSpec> mixers;
    bool mmsystemMixerExports = true;
    std::vector<LibrarySpec> libraries;
    std::string driverName; // installable driver, empty: none
    std::optional<std::pair<WORD, WORD>> waveIds; // manufacturer and product the wave output reports
    std::string synthName; // what the first MIDI output is called; empty: its own name
    std::vector<MmMixerDeviceSpec> mmMixers;
    WORD ariaFeatures = 0;
    WORD ariaCount = 0;
    bool awpExists = true;
    bool awpLoadFails = false;
    bool awpMuteMask = false; // AWP2MIX mutes by bits of one mask; else codes 8 and up mute one line each
    bool mmMixerOpenFails = false;
    std::vector<std::pair<std::string, Heard>> heard;
    std::optional<RecordInputSpec> recordInput;
};

} // namespace platform::card

namespace platform::testing {

// One access to the card. Parameters that carry a pointer are logged as kPointerArg.
struct CardCall {
    std::string api;
    int64_t target = 0; // device, handle, line or request code
    int64_t message = 0;
    int64_t p1 = 0;
    int64_t p2 = 0;
    bool operator==(const CardCall&) const = default;
};
inline constexpr int64_t kPointerArg = -1;

// Poses the card as `profile` with fresh registers, and writes its name to VCARD.INI.
void UseCardProfile(const card::CardProfile& profile);
// The built-in profiles, by name ("NODEVICES", "VOLUMEONLY", "SB16", "MSWSS", "KARAOKE", ...).
[[nodiscard]] card::CardProfile CardProfileNamed(std::string_view name);
[[nodiscard]] std::vector<std::string> CardProfileNames();

// Forgets the card's state and reads it back from VCARD.INI, as the next run of the desktop would.
void RestartCard();

[[nodiscard]] const std::vector<CardCall>& CardCalls();
void ClearCardCalls();
// A register's raw value; 0 when it was never written.
[[nodiscard]] DWORD CardRegister(std::string_view path);
// Sets a register silently, as the card's state before the test.
void PresetCardRegister(std::string_view path, DWORD value);
// Another program changes a register: the notices of its path go out (977 to every mixer handle
// with a window, the installable driver's notice, AWP2MIX's posted code).
void ExternalCardChange(std::string_view path, DWORD value);
// How many notices the installable driver sends for each change it is asked for.
void SetDriverNoticesPerChange(int on, int off);
// The gains the card applies now to the synthesizer, the wave output and the CD drive's audio,
// left and right, 0 to 1.
[[nodiscard]] std::pair<float, float> CardSynthGain();
[[nodiscard]] std::pair<float, float> CardWaveGain();
[[nodiscard]] std::pair<float, float> CardCdGain();

} // namespace platform::testing
