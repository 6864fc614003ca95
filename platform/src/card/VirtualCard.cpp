/*
 * Holds the state of one emulated sound card and turns its stored levels into the gains applied to
 * synth, wave, CD and recording. Get compares the current desktop's serial with the last one seen
 * and, when they differ, resets the card to the saved profile and loads its registers. After that,
 * Write updates the map, the settings file and, through ApplyHeard, the mm gains. Notices are
 * separate: ExternalChange writes, then picks by path prefix whom to tell. Paths are the shared
 * key, so their spelling must agree between the callers, the profile's heard list and the parsing
 * here.
 */
#include "card/VirtualCard.h"

#include "card/CardProfiles.h"
#include "kernel/Desktop.h"
#include "kernel/RoundCounter.h"
#include "mm/CardGain.h"
#include "platform/Drives.h"
#include "platform/Messages.h"
#include "platform/Profile.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace platform::card {

namespace {

constexpr const char* kStateFile = "VCARD.INI";
constexpr const char* kCardSection = "Card";
// Kept apart from the Card section because Pose deletes this one whole, and the profile's name
// must survive that.
constexpr const char* kRegisterSection = "Registers";

std::filesystem::path SystemFile(const std::string& name)
{
    auto host = DosPathToHost(("C:\\WINDOWS\\SYSTEM\\" + name).c_str());
    return host ? *host : std::filesystem::path();
}

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// A record gain lifts the input from 0 dB at the bottom of its range to this at the top, as a codec's
// input amplifier does: at the bottom the input is recorded as it comes.
constexpr float kRecordGainTopDb = 22.5f;

// Maps the low word linearly onto decibels, then to an amplitude factor: 0 gives 1.0, 32768 about
// 11.25 dB or 3.65, and 65535 gives 22.5 dB or about 13.3.
float RecordFactor(DWORD value)
{
    return std::pow(10.0f, kRecordGainTopDb * static_cast<float>(value & 0xFFFF) / 65535.0f / 20.0f);
}

} // namespace

std::string AuxPath(UINT device, std::string_view what) { return "aux" + std::to_string(device) + "." + std::string(what); }
// Control 5's second value is "mixer.5.1". LevelOf and ExternalChange read the id from the seventh
// character on, so the prefix must keep its length.
std::string MixerValuePath(DWORD id, size_t index) { return "mixer." + std::to_string(id) + "." + std::to_string(index); }

VirtualCard& VirtualCard::Instance()
{
    static VirtualCard card;
    return card;
}

// Goes through Instance, not Get, so nothing is reloaded yet; the all-ones serial only makes the
// next Get see a mismatch.
void VirtualCard::Restart() { Instance().m_desktopSerial = ~uint64_t(0); }

VirtualCard& VirtualCard::Get()
{
    VirtualCard& card = Instance();
    Desktop* desktop = Desktop::Current();
    uint64_t serial = desktop ? desktop->Serial() : 0;
    if (card.m_desktopSerial != serial) {
        // Recorded before the reload, so a Get made during it would return this card and not start
        // another reload.
        card.m_desktopSerial = serial;
        char name[64] = "";
        GetPrivateProfileString(kCardSection, "Profile", DefaultProfileName(), name, sizeof name, kStateFile);
        card.Reset(ProfileNamed(name));
        card.LoadSaved();
    }
    return card;
}

void VirtualCard::Pose(const CardProfile& profile)
{
    Reset(profile);
    WritePrivateProfileString(kCardSection, "Profile", profile.name.c_str(), kStateFile);
    // A null key deletes the whole section; otherwise the next reload would put the former
    // profile's registers onto this one.
    WritePrivateProfileString(kRegisterSection, nullptr, nullptr, kStateFile);
}

void VirtualCard::Reset(const CardProfile& profile)
{
    // The profile must be in place first, since PlaceLibraryFiles and ApplyHeard read it. The
    // handle counters m_nextMixer and m_nextDriver are not reset, so numbering carries on from the
    // earlier card.
    m_profile = profile;
    m_registers.clear();
    m_calls.clear();
    m_mixers.clear();
    m_driver = HDRVR();
    m_driverNotices.clear();
    m_driverNoticesOn = 1;
    m_driverNoticesOff = 2;
    m_awpWindows.clear();
    PlaceLibraryFiles();
    ApplyHeard();
    mm::SetCardWaveIds(profile.waveIds);
    mm::SetCardSynthName(profile.synthName);
}

void VirtualCard::LoadSaved()
{
    std::vector<char> keys(8192);
    // A null key asks for all key names, each ended by a NUL with one more after the last, which
    // is what the loop steps through.
    int length = GetPrivateProfileString(kRegisterSection, nullptr, "", keys.data(), static_cast<int>(keys.size()), kStateFile);
    for (const char* key = keys.data(); key < keys.data() + length && *key; key += std::strlen(key) + 1) {
        char value[16] = "";
        GetPrivateProfileString(kRegisterSection, key, "0", value, sizeof value, kStateFile);
        // Fills the map directly because Write would save each value back and recompute the gains
        // every time; one ApplyHeard after the loop does for all.
        m_registers[key] = static_cast<DWORD>(std::strtoul(value, nullptr, 10));
    }
    ApplyHeard();
}

void VirtualCard::PlaceLibraryFiles() const
{
    for (const auto& name : KnownLibraryFiles()) {
        auto file = SystemFile(name);
        if (file.empty())
            continue;
        const LibrarySpec* spec = Library(name);
        std::error_code ec;
        // Removal clears what an earlier profile left behind. A library with loadFails set still
        // gets its file, as only onDisk counts here.
        if (spec && spec->onDisk)
            std::ofstream(file) << "stand-in\n";
        else
            std::filesystem::remove(file, ec);
    }
    // Done after the loop, so the driver's file stands even if the loop has just removed that
    // name.
    if (!m_profile.driverName.empty())
        if (auto file = SystemFile(m_profile.driverName); !file.empty())
            std::ofstream(file) << "stand-in\n";
}

void VirtualCard::Log(std::string api, int64_t target, int64_t message, int64_t p1, int64_t p2)
{
    if (CallLogsKept())
        m_calls.push_back({ std::move(api), target, message, p1, p2 });
}

DWORD VirtualCard::Read(std::string_view path, DWORD unset) const
{
    auto it = m_registers.find(path);
    return it == m_registers.end() ? unset : it->second;
}

const std::pair<std::string, Heard>* VirtualCard::HeardEntry(std::string_view path) const
{
    for (const auto& entry : m_profile.heard) {
        std::string_view heard = entry.first;
        // The dot test keeps ids apart: entry "mixer.1" covers "mixer.1.0" but not "mixer.10.0".
        // Outside "mixer." only the exact path matches.
        if (path == heard || (StartsWith(path, "mixer.") && StartsWith(path, heard) && path.size() > heard.size()
                && path[heard.size()] == '.'))
            return &entry;
    }
    return nullptr;
}

VirtualCard::LevelWord VirtualCard::WordOf(std::string_view path) const
{
    // A byte a side on an AWP2MIX line, 15 bits a side in ARIA's driver; an MMMIXER card may keep the
    // right side in the low word.
    if (StartsWith(path, "awp.line."))
        return { 0xFF, false };
    if (StartsWith(path, "aria.level."))
        return { 0x7FFF, false };
    if (StartsWith(path, "mmmixer."))
        return { 0xFFFF, !m_profile.mmMixers.empty() && m_profile.mmMixers.front().rightFirst };
    return { 0xFFFF, false };
}

DWORD VirtualCard::ReadLevel(std::string_view path) const
{
    const auto* heard = HeardEntry(path);
    if (!heard || heard->second == Heard::Mute)
        return Read(path);
    // A mixer control keeps one value per channel; elsewhere one word holds both sides.
    const DWORD side = WordOf(path).full;
    // Unwritten heard levels thus read 0xFFFF for a mixer channel, 0x00FF00FF for an AWP line and
    // 0x7FFF7FFF for an ARIA level, matching Gain, which counts them as full. Mutes and unheard
    // paths read 0.
    return Read(path, StartsWith(path, "mixer.") ? side : MAKELONG(side, side));
}

void VirtualCard::Write(std::string_view path, DWORD value)
{
    // The map must change before ApplyHeard, which computes the gains from it.
    m_registers[std::string(path)] = value;
    WritePrivateProfileString(kRegisterSection, std::string(path).c_str(), std::to_string(value).c_str(), kStateFile);
    ApplyHeard();
}

void VirtualCard::ExternalChange(std::string_view path, DWORD value)
{
    Write(path, value);
    if (StartsWith(path, "mixer.")) {
        // strtoul stops at the dot, so "mixer.12.0" yields control 12.
        DWORD id = static_cast<DWORD>(std::strtoul(std::string(path.substr(6)).c_str(), nullptr, 10));
        PostMixerChange(id);
    } else if (StartsWith(path, "driver.")) {
        NotifyDriverChange(1, 0);
    } else if (StartsWith(path, "awp.")) {
        // The "awp.mute" prefix covers both "awp.mutemask" and single lines such as "awp.mute.9".
        PostAwpChange(StartsWith(path, "awp.source") ? AWPM_SETSOURCE
                : StartsWith(path, "awp.switch")     ? AWPM_SETSWITCH
                : StartsWith(path, "awp.mute")       ? AWPM_MUTE
                                                     : AWPM_SETLEVEL,
            0);
    }
}

const MixerDeviceSpec* VirtualCard::MixerDevice(UINT device) const
{
    return device < m_profile.mixers.size() ? &m_profile.mixers[device] : nullptr;
}

const MixerControlSpec* VirtualCard::MixerControl(DWORD id) const
{
    if (m_profile.mixers.empty())
        return nullptr;
    // Only the first mixer device's controls are searched, whichever device a handle was opened
    // on.
    for (const auto& control : m_profile.mixers.front().controls)
        if (control.id == id)
            return &control;
    return nullptr;
}

// The pointer leads into m_mixers, so it must not be kept across OpenMixer, CloseMixer or Reset.
VirtualCard::MixerHandle* VirtualCard::FindMixer(HMIXER handle)
{
    auto it = std::find_if(m_mixers.begin(), m_mixers.end(), [&](const MixerHandle& m) { return m.handle == handle; });
    return it == m_mixers.end() ? nullptr : &*it;
}

HMIXER VirtualCard::OpenMixer(UINT device, HWND window)
{
    const HMIXER handle(NextFreeValue(m_nextMixer, [this](WORD value) { return FindMixer(HMIXER(value)) != nullptr; }));
    if (handle)
        m_mixers.push_back({ handle, device, window });
    return handle;
}

bool VirtualCard::CloseMixer(HMIXER handle)
{
    return std::erase_if(m_mixers, [&](const MixerHandle& m) { return m.handle == handle; }) > 0;
}

void VirtualCard::PostMixerChange(DWORD controlId)
{
    for (const auto& mixer : m_mixers)
        if (mixer.window)
            PostMessage(mixer.window, MM_MIXM_CONTROL_CHANGE, mixer.handle.value, static_cast<LPARAM>(controlId));
}

HDRVR VirtualCard::OpenDriverHandle()
{
    // There is one driver handle at most: further opens return the same one without counting, and
    // a single close ends it and drops all notices.
    if (!m_driver)
        m_driver = HDRVR(NextFreeValue(m_nextDriver, [](WORD) { return false; }));
    return m_driver;
}

bool VirtualCard::CloseDriverHandle(HDRVR handle)
{
    if (!DriverOpen(handle))
        return false;
    m_driver = HDRVR();
    m_driverNotices.clear();
    return true;
}

// Keeps the pointer, not a copy, so the notice must outlive its registration. Adding it twice has
// no effect, which keeps it to one call per round.
void VirtualCard::AddDriverNotice(const CardDriverNotice* notice)
{
    if (notice && std::find(m_driverNotices.begin(), m_driverNotices.end(), notice) == m_driverNotices.end())
        m_driverNotices.push_back(notice);
}

void VirtualCard::RemoveDriverNotice(const CardDriverNotice* notice) { std::erase(m_driverNotices, notice); }

void VirtualCard::NotifyDriverChange(int count, DWORD line)
{
    // Iterates over a copy because a procedure may add or remove notices while it runs, which
    // would invalidate iterators into the member list.
    auto notices = m_driverNotices;
    for (int i = 0; i < count; ++i)
        for (const CardDriverNotice* notice : notices)
            if (notice->proc)
                notice->proc(static_cast<WORD>(line), 0, 0, LOWORD(notice->window), 0, 0, LOWORD(line), HIWORD(line));
}

void VirtualCard::AddAwpWindow(HWND window)
{
    if (std::find(m_awpWindows.begin(), m_awpWindows.end(), window) == m_awpWindows.end())
        m_awpWindows.push_back(window);
}

void VirtualCard::RemoveAwpWindow(HWND window) { std::erase(m_awpWindows, window); }

void VirtualCard::PostAwpChange(UINT code, DWORD line)
{
    for (HWND window : m_awpWindows)
        PostMessage(window, code, static_cast<WPARAM>(line), 0);
}

// Both names pass through ModuleFileKey before comparing. The result points into m_profile and is
// good only until the next Reset.
const LibrarySpec* VirtualCard::Library(std::string_view fileName) const
{
    std::string wanted = ModuleFileKey(fileName);
    for (const auto& library : m_profile.libraries)
        if (ModuleFileKey(library.name) == wanted)
            return &library;
    return nullptr;
}

// Gives left and right from 0 to 1, clamped. "awp.line.2" holding 0x00FF0080 gives about 0.5 and
// 1.0. For "mixer." the path is the control's, without an index, and a control with one channel
// uses its value for both sides.
std::pair<float, float> VirtualCard::LevelOf(const std::string& path) const
{
    const LevelWord word = WordOf(path);
    auto side = [&](DWORD v) { return std::min(1.0f, static_cast<float>(v & 0xFFFF) / static_cast<float>(word.full)); };
    if (StartsWith(path, "mixer.")) {
        DWORD left = Read(path + ".0");
        const MixerControlSpec* control = MixerControl(static_cast<DWORD>(std::strtoul(path.c_str() + 6, nullptr, 10)));
        DWORD right = control && control->channels > 1 ? Read(path + ".1") : left;
        return { side(left), side(right) };
    }
    DWORD v = Read(path);
    if (word.rightFirst)
        return { side(v >> 16), side(v) };
    return { side(v), side(v >> 16) };
}

// Multiplies the line's own levels with the master's: wave at 0.5 under a master at 0.5 gives
// 0.25. Any mute that is on silences every line at once, whichever line was asked for.
std::pair<float, float> VirtualCard::Gain(Heard line) const
{
    std::pair<float, float> gain { 1.0f, 1.0f };
    for (const auto& [path, heard] : m_profile.heard) {
        if (heard == Heard::Mute) {
            if (Read(path + ".0"))
                return { 0.0f, 0.0f };
            continue;
        }
        if (heard != line && heard != Heard::Master)
            continue;
        // A register nobody wrote yet stands at full level.
        if (!m_registers.count(path) && !m_registers.count(path + ".0"))
            continue;
        auto [l, r] = LevelOf(path);
        gain.first *= l;
        gain.second *= r;
    }
    return gain;
}

std::pair<float, float> VirtualCard::RecordGain() const
{
    if (!m_profile.recordInput)
        return { 1.0f, 1.0f };
    const RecordInputSpec& input = *m_profile.recordInput;
    // A multiplexer nobody set records from its first source.
    DWORD chosen = 0;
    if (const MixerControlSpec* multiplexer = MixerControl(input.sources)) {
        for (WORD item = 0; item < multiplexer->items; ++item) {
            // The multiplexer keeps one value per item, and the first nonzero one is the chosen
            // source.
            if (Read(MixerValuePath(input.sources, item))) {
                chosen = item;
                break;
            }
        }
    }
    // Gain controls must have consecutive ids in the order of the multiplexer's items: with
    // firstGain 20, item 2 uses control 22.
    const DWORD id = input.firstGain + chosen;
    const MixerControlSpec* control = MixerControl(id);
    // Unlike a playback level, an unwritten record gain reads 0, which RecordFactor turns into
    // 1.0, leaving the input unchanged.
    const DWORD left = Read(MixerValuePath(id, 0));
    const DWORD right = control && control->channels > 1 ? Read(MixerValuePath(id, 1)) : left;
    return { RecordFactor(left), RecordFactor(right) };
}

// Recomputes everything on each call, since one master or mute register can affect several lines.
void VirtualCard::ApplyHeard()
{
    auto synth = Gain(Heard::Synth);
    auto wave = Gain(Heard::Wave);
    mm::SetCardGain(synth.first, synth.second, wave.first, wave.second);
    auto cd = Gain(Heard::Cd);
    mm::SetCardCdGain(cd.first, cd.second);
    auto record = RecordGain();
    mm::SetCardRecordGain(record.first, record.second);
}

} // namespace platform::card
