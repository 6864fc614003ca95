/*
 * Builds the description of each card the virtual card can be posed as: its devices, its driver
 * files and the registers that count toward what is heard. ProfileNamed brings the name to upper
 * case, Build picks the card, and a helper for each family fills in what its cards share;
 * ProfileNamed then adds the CD volume. The paths in a profile's heard list must be the ones the
 * call handlers write, such as "driver.level.80", or a level would move without effect. The list
 * of names is kept by hand beside Build, so a new card has to be entered in both.
 */
#include "card/CardProfiles.h"

#include "card/VirtualCard.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <optional>

namespace platform::card {

namespace {

// Must be a name Build has a branch for: Build falls back by calling itself with it, and would
// otherwise never return.
constexpr const char* kDefaultProfile = "MSWSS";
constexpr WORD kTechWave = 32;
constexpr WORD kTechSynth = 64;

LibrarySpec OnDisk(std::string name)
{
    LibrarySpec spec;
    spec.name = std::move(name);
    return spec;
}

// Fills only what every device has. Version, capability word and switch mask keep their defaults
// until the caller sets them.
AuxSpec Aux(std::string name, WORD mid, WORD pid, WORD technology, Dialect dialect = Dialect::None)
{
    AuxSpec spec;
    spec.name = std::move(name);
    spec.mid = mid;
    spec.pid = pid;
    spec.technology = technology;
    spec.dialect = dialect;
    return spec;
}

// Turns three lists of control ids into specs: two channels, one channel, and one channel with a
// number of items. An item count of 0 in the last list makes a plain one-channel control, so { 13,
// 0 } there equals 13 in the mono list.
std::vector<MixerControlSpec> Controls(std::initializer_list<DWORD> stereo, std::initializer_list<DWORD> mono,
    std::initializer_list<std::pair<DWORD, WORD>> multi)
{
    std::vector<MixerControlSpec> controls;
    for (DWORD id : stereo)
        controls.push_back({ id, 2, 0 });
    for (DWORD id : mono)
        controls.push_back({ id, 1, 0 });
    for (auto [id, items] : multi)
        controls.push_back({ id, 1, items });
    return controls;
}

// Control ids by the part they play, filled by position: { 5, 3, 4, 13, 2 } makes 5 the master, 3
// the wave level and 13 the mute. Each id should also be in the profile's control list, since the
// mixer calls refuse an id they do not find there.
struct HeardControls {
    DWORD master;
    DWORD wave;
    DWORD synth;
    DWORD mute; // the master mute switch
    std::optional<DWORD> cd; // the CD input's level, when the mixer has one
};

CardProfile MixerProfile(std::string name, WORD mid, std::vector<MixerControlSpec> controls, HeardControls heard)
{
    CardProfile p;
    p.name = std::move(name);
    // A manufacturer id of 0 means the card has no auxiliary device. With one, ProfileNamed later
    // adds that device's volume as a CD level beside the mixer's own.
    if (mid)
        p.aux = { Aux("Mixer CD", mid, 1, AUXCAPS_CDAUDIO) };
    p.mixers = { MixerDeviceSpec { "Mixer", 4, std::move(controls), false, false } };
    p.libraries = { OnDisk("MSMIXMGR.DLL") };
    // Control 5 becomes "mixer.5", the register name the heard list works with.
    auto path = [](DWORD id) { return "mixer." + std::to_string(id); };
    p.heard = { { path(heard.master), Heard::Master }, { path(heard.wave), Heard::Wave }, { path(heard.synth), Heard::Synth },
        { path(heard.mute), Heard::Mute } };
    // TEMPO and ROADRUNNER pass no CD control, and their CD level then comes from the auxiliary
    // device alone.
    if (heard.cd)
        p.heard.push_back({ path(*heard.cd), Heard::Cd });
    return p;
}

// The mixer-interface card the guess settles on when no device names another.
CardProfile WssProfile(std::string name, WORD mid)
{
    // Control 13 has no items, so it works as a plain one-channel switch, the master mute, while
    // control 20 is a choice between two items.
    CardProfile p = MixerProfile(
        std::move(name), mid, Controls({ 2, 3, 4, 5, 6 }, { 7 }, { { 13, 0 }, { 20, 2 } }), { 5, 3, 4, 13, 2 });
    // The line (stereo) and the microphone (one channel).
    p.recordInput = RecordInputSpec { 20, 6 };
    return p;
}

// The product id goes to device 0 only, and the other five keep 1. The order of the list sets the
// device numbers: "aux4.volume" is the synthesizer because it stands fifth, so a device put in
// before it would shift both heard paths.
CardProfile BitPairProfile(std::string name, WORD pid)
{
    CardProfile p;
    p.name = std::move(name);
    // Device 0 carries the private messages: the master line.
    p.aux = { Aux("Master", 2, pid, 8, Dialect::BitPair1525), Aux("CD", 2, 1, AUXCAPS_CDAUDIO),
        Aux("Line", 2, 1, AUXCAPS_AUXIN), Aux("Mic", 2, 1, 4), Aux("Synth", 2, 1, kTechSynth), Aux("Wave", 2, 1, kTechWave) };
    p.heard = { { "aux0.volume", Heard::Master }, { "aux4.volume", Heard::Synth }, { "aux5.volume", Heard::Wave } };
    return p;
}

// All four devices get the same capability word, so message 1100 answers alike on each. The
// synthesizer is device 3 here, not 4 as in the bit-pair cards.
CardProfile ItemProfile(std::string name, WORD mid, WORD pid, DWORD capabilities)
{
    CardProfile p;
    p.name = std::move(name);
    AuxSpec master = Aux("Master", mid, pid, 4, Dialect::ItemProtocol);
    master.capabilityWord = capabilities;
    AuxSpec cd = Aux("CD", mid, pid, AUXCAPS_CDAUDIO, Dialect::ItemProtocol);
    cd.capabilityWord = capabilities;
    AuxSpec line = Aux("Line", mid, pid, AUXCAPS_AUXIN, Dialect::ItemProtocol);
    line.capabilityWord = capabilities;
    AuxSpec synth = Aux("Synth", mid, pid, 9, Dialect::ItemProtocol);
    synth.capabilityWord = capabilities;
    p.aux = { master, cd, line, synth };
    p.heard = { { "aux0.volume", Heard::Master }, { "aux3.volume", Heard::Synth } };
    return p;
}

// Compares names exactly, so they must arrive in upper case. Branches that use a family helper
// replace the whole profile, which is why the helpers set the name again.
CardProfile Build(const std::string& name)
{
    CardProfile p;
    p.name = name;
    if (name == "NODEVICES") {
        p.mmsystemMixerExports = false;
        return p;
    }
    if (name == "VOLUMEONLY") {
        p.aux = { Aux("CD Audio", 1, 1, AUXCAPS_CDAUDIO), Aux("Line In", 1, 2, AUXCAPS_AUXIN) };
        p.mmsystemMixerExports = false;
        return p;
    }
    if (name == "SB16")
        return BitPairProfile(name, 405);
    if (name == "CML3")
        return BitPairProfile(name, 400);
    if (name == "ITEMS")
        return ItemProfile(name, 1, 1, 0x00FF);
    // The family profile must come first: assigning it later would wipe out the wave ids.
    if (name == "SC-6000") {
        p = ItemProfile(name, 30, 43, 0x00040008);
        // The product its driver gives the wave output names the card.
        p.waveIds = std::pair<WORD, WORD> { 30, 59 };
        return p;
    }
    // The master alone has the two words: message 0x4080 answers 0x118 | 0x5 = 0x11D for item 0
    // and 0x83FF for any other. All three devices give the same version.
    if (name == "AZTECH-AUDIO16") {
        AuxSpec master = Aux("Master", 52, 1, 4, Dialect::Aztech);
        master.version = 0x0502;
        master.capabilityWord = 0x118 | 0x5;
        master.switchMaskWord = 0x83FF;
        AuxSpec cd = Aux("CD", 52, 1, AUXCAPS_CDAUDIO, Dialect::Aztech);
        cd.version = master.version;
        AuxSpec synth = Aux("Synth", 52, 1, 9, Dialect::Aztech);
        synth.version = master.version;
        p.aux = { master, cd, synth };
        p.heard = { { "aux0.volume", Heard::Master }, { "aux2.volume", Heard::Synth } };
        return p;
    }
    if (name == "MWAVE") {
        // Technology 4 is the master; the device named MWAVE answers the card's own messages.
        p.aux = { Aux("MWAVE Line", 22, 1, AUXCAPS_AUXIN, Dialect::Mwave45), Aux("CD", 22, 1, AUXCAPS_CDAUDIO),
            Aux("Master", 22, 1, 4) };
        // The master is device 2 and has no dialect, so the card's own messages work only on
        // devices 0 and 1.
        p.heard = { { "aux2.volume", Heard::Master } };
        return p;
    }
    // A single device plays for the whole card. What is heard are the registers that private
    // messages 0x4000 and 0x4005 set, not the device's volume.
    if (name == "MOZART") {
        p.aux = { Aux("Mozart", 1, 1, AUXCAPS_AUXIN, Dialect::Card33) };
        p.heard = { { "aux0.master", Heard::Master }, { "aux0.synth", Heard::Synth } };
        return p;
    }
    if (name == "CSDEMO") {
        p.aux = { Aux("CD", 1, 1, AUXCAPS_CDAUDIO), Aux("Line", 1, 1, AUXCAPS_AUXIN) };
        p.driverName = "cs31ba11.drv";
        // The ids the card's driver knows its wave device by.
        p.waveIds = std::pair<WORD, WORD> { 0xFFFF, 0xFFFF };
        p.heard = { { "driver.level.80", Heard::Master }, { "driver.level.70", Heard::Wave } };
        return p;
    }
    if (name == "MSWSS")
        return WssProfile(name, 0);
    if (name == "MC-ISP-16")
        return WssProfile(name, 144);
    if (name == "AUDIO-DRIVE")
        return MixerProfile(
            name, 46, Controls({ 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13 }, { 23, 31 }, { { 1, 4 } }), { 8, 4, 7, 23, 6 });
    if (name == "COMPAQ")
        return MixerProfile(name, 0,
            Controls({ 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13 }, { 18, 19, 20, 21, 22, 23, 31 }, { { 1, 4 } }),
            { 8, 4, 7, 23, 6 });
    if (name == "TEMPO")
        return MixerProfile(name, 82, Controls({ 0, 1, 2, 3, 4 }, { 5, 13 }, {}), { 3, 1, 2, 13, std::nullopt });
    if (name == "ROADRUNNER")
        return MixerProfile(name, 100, Controls({ 0, 1, 2, 3, 17, 18, 19, 20 }, { 4, 5, 6, 15 }, { { 21, 4 } }),
            { 0, 2, 3, 6, std::nullopt });
    // Built on the MSWSS profile with manufacturer id 0, so there is no auxiliary device. Both
    // names get two destinations in place of the family's four.
    if (name == "KARAOKE" || name == "MIXER") {
        // The card of MSWSS; only the KARAOKE driver also switches karaoke.
        p = WssProfile(name, 0);
        p.mixers.front().name = "Karaoke Mixer";
        p.mixers.front().destinations = 2;
        p.mixers.front().karaoke = name == "KARAOKE";
        return p;
    }
    if (name == "MV2" || name == "Z1") {
        p.aux = { Aux("Mixer CD", name == "MV2" ? 3 : 5, 1, AUXCAPS_CDAUDIO) };
        p.libraries = { OnDisk("MMMIXER.DLL") };
        MmMixerDeviceSpec mixer;
        // MV2's mixer keeps a level's right side in the low word, Z1's its left.
        mixer.rightFirst = name == "MV2";
        p.mmMixers = { mixer };
        p.heard = { { "mmmixer.256", Heard::Master }, { "mmmixer.5", Heard::Wave } };
        return p;
    }
    if (name == "AWAVE16" || name == "AWAVE2") {
        p.libraries = { OnDisk("AWP2MIX.DLL") };
        // The two cards put wave and synthesizer on different lines.
        const bool first = name == "AWAVE16";
        p.awpMuteMask = first;
        p.heard = { { first ? "awp.line.1" : "awp.line.0", Heard::Wave }, { first ? "awp.line.3" : "awp.line.2", Heard::Synth } };
        // A mixer tells the second card from the first by the "P" its synthesizer's name starts with.
        if (!first)
            p.synthName = "PCM Synthesizer";
        return p;
    }
    if (name == "ARIA") {
        p.libraries = { OnDisk("ARIA.DRV") };
        p.ariaFeatures = 0x180;
        p.ariaCount = 4;
        p.heard = { { "aria.level.0", Heard::Master }, { "aria.level.2", Heard::Wave } };
        return p;
    }
    // Has only its library file: with no heard entries, no register of this card is tied to a
    // playback level.
    if (name == "ROCKWELL") {
        p.libraries = { OnDisk("RHSIWAV.DRV") };
        return p;
    }
    // The result bears the default's name, not the one asked for, so a caller can tell from the
    // name that the request was not known.
    return Build(kDefaultProfile);
}

// Must agree with the branches of Build. A name that stands only here would be offered and then
// quietly give the default card.
const std::vector<std::string> kNames = { "NODEVICES", "VOLUMEONLY", "SB16", "CML3", "ITEMS", "SC-6000", "AZTECH-AUDIO16",
    "MWAVE", "MOZART", "CSDEMO", "MSWSS", "MC-ISP-16", "AUDIO-DRIVE", "COMPAQ", "TEMPO", "ROADRUNNER", "KARAOKE", "MIXER",
    "MV2", "Z1", "AWAVE16", "AWAVE2", "ARIA", "ROCKWELL" };

} // namespace

// Cuts at the first dot, so "cs31ba11.drv" becomes "CS31BA11"; a name without a dot is kept whole.
// A folder in front is not removed. The characters pass through unsigned char because toupper is
// undefined for negative values.
std::string ModuleFileKey(std::string_view fileName)
{
    std::string key(fileName.substr(0, fileName.find('.')));
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return key;
}

CardProfile ProfileNamed(std::string_view name)
{
    std::string upper(name);
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    CardProfile profile = Build(upper);
    // The drive's audio comes in on the card's CD input, which its auxiliary CD device's volume sets.
    for (size_t d = 0; d < profile.aux.size(); ++d)
        if (profile.aux[d].technology == AUXCAPS_CDAUDIO)
            profile.heard.push_back({ AuxPath(static_cast<UINT>(d), "volume"), Heard::Cd });
    return profile;
}

std::vector<std::string> ProfileNames() { return kNames; }

const char* DefaultProfileName() { return kDefaultProfile; }

// Kept apart from the profiles, so a library newly given to one has to be added here as well. The
// list is built on first use and the reference stays valid until the program ends.
const std::vector<std::string>& KnownLibraryFiles()
{
    static const std::vector<std::string> files = { "MSMIXMGR.DLL", "MMMIXER.DLL", "AWP2MIX.DLL", "ARIA.DRV", "RHSIWAV.DRV",
        "SFX.DRV" };
    return files;
}

} // namespace platform::card
