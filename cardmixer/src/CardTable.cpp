/*
 * Works out which sound card is present and turns it into a type number, a set of family flags and
 * a layout name. ChooseCard drives this: it looks up the stored card id in CardTable and, when no
 * row matches, asks GuessCard. The guess goes from auxiliary to wave to MIDI devices and ends by
 * probing mixer libraries. CardType and Families hold the result, while two file-level variables
 * carry hints between the steps, so the order of the device loops affects the answer.
 */
#include "cardmixer/CardTable.h"

#include "cardmixer/MixerLibrary.h"
#include "platform/Mixer.h"
#include "platform/Profile.h"
#include "platform/Strings.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>

namespace cardmixer {

// The row index is the card type, so rows must not be moved or removed. Repeated names resolve to
// the lowest row: "MV2" in the settings gives 6, and 13 comes from elsewhere or not at all.
const std::array<const char*, kCardTableRows> CardTable = { "NOMIXER", "DUMMY", "DUMMY", "ARIA", "DUMMY", "DUMMY", "MV2",
    "DUMMY", "DUMMY", "DUMMY", "DUMMY", "FOCUS", "BEET", "MV2", "ECHOP", "CML3", "Z1", "ESNQ", "AZTECH-BA", "AZTECH-NX-PRO",
    "AZTECH-NX-II", "AWAVE16", "AZTECH-BX", "LOGITECH", "PACKBELL", "SB16", "LSHINE", "GWSS", "CRDNL", "CRITERION", "SC-5000",
    "SC-6000", "DUMMY", "MOZART", "AZTECH-PRO-16", "CSDEMO", "CONCERTO", "AZTECH-AUDIO16", "QUANZ", "JAZZ8", "TOPTEC16",
    "PBAlt", "AWAVE2", "AZTECH-AUDIO16N", "AZTECH-AUDIO16C", "MWAVE", "ROCKWELL", "QMOZART", "CSQUANZ", "SAMSUNG",
    "WEARNESLITE", "MSWSS", "AUDIO-DRIVE", "TEMPO", "ROADRUNNER", "COMPAQ", "AZTECH-BX-III", "MC-ISP-16", "PSCS2",
    "AZTECH-AUDIO16W", "MEDIAMORPH", "SS5", "SS6", "SAMSUNG-2" };

// -1 means no card was found; 0 is a real row of CardTable, so test for -1 and not for zero.
int16_t CardType = -1;
CardFamilies Families;

namespace {

template <size_t N> bool In(int type, const int (&set)[N]) { return std::find(std::begin(set), std::end(set), type) != std::end(set); }

// The five family lists share no type, so at most one flag in Families is set. kMono is separate
// and decides only between the two layout names.
constexpr int kAztech[] = { 18, 19, 20, 34, 37, 43, 44, 56, 59 };
constexpr int kMmMixer[] = { 6, 13, 16, 39 };
constexpr int kBitPair[] = { 15, 25 };
constexpr int kDriver[] = { 35, 48 };
constexpr int kMsMixMgr[] = { 51, 52, 53, 54, 55, 57 };
constexpr int kMono[] = { 17, 24, 28, 29, 38, 41, 47, 49, 50, 58 };

// Product tables of manufacturer 30, by product id; 0 finds nothing.
template <size_t N> struct ProductTable {
    std::array<BYTE, N> types {};
    constexpr ProductTable(std::initializer_list<std::pair<int, int>> entries)
    {
        // A listed product id must be below N. The tables are built at compile time, so an id that
        // is too large stops the build: kWaveTable ends at id 80 and therefore has 81 places.
        for (auto [pid, type] : entries)
            types[static_cast<size_t>(pid)] = static_cast<BYTE>(type);
    }
    int operator[](WORD pid) const { return pid < N ? types[pid] : 0; }
};

constexpr ProductTable<81> kWaveTable { { 16, 1 }, { 18, 4 }, { 19, 10 }, { 22, 5 }, { 25, 8 }, { 26, 7 }, { 28, 5 },
    { 32, 27 }, { 33, 14 }, { 36, 11 }, { 37, 12 }, { 39, 27 }, { 40, 32 }, { 43, 12 }, { 46, 24 }, { 49, 30 }, { 50, 27 },
    { 52, 17 }, { 57, 24 }, { 58, 26 }, { 59, 31 }, { 61, 28 }, { 62, 38 }, { 63, 36 }, { 66, 29 }, { 69, 40 }, { 70, 27 },
    { 71, 41 }, { 73, 41 }, { 75, 49 }, { 78, 58 }, { 80, 60 } };
// These two tables are used as a pair: the auxiliary id picks a candidate type and the MIDI id
// must lead to the same one. Auxiliary id 10 and MIDI id 25 both give 4, so they agree.
constexpr ProductTable<58> kMidiByAux { { 10, 4 }, { 11, 10 }, { 12, 8 }, { 13, 1 }, { 21, 5 }, { 24, 5 }, { 27, 11 },
    { 28, 12 }, { 33, 30 }, { 36, 17 }, { 39, 24 }, { 43, 31 }, { 49, 29 }, { 51, 41 }, { 53, 41 } };
constexpr ProductTable<68> kMidiByMidi { { 22, 1 }, { 24, 10 }, { 25, 4 }, { 27, 8 }, { 38, 11 }, { 39, 12 }, { 43, 30 },
    { 47, 17 }, { 49, 24 }, { 52, 31 }, { 53, 24 }, { 58, 29 }, { 60, 41 }, { 63, 41 } };

constexpr int kProbeList[] = { 2, 3, 21, 51, 46 };

// Lives for the program's run, as the flag of a product-405 device does.
bool g_saw405 = false;
// The first character of the product name of the last capability record read.
char g_lastNameStart = 0;

int AztechVersion(UINT device)
{
    DWORD answer = 0;
    if (auxOutMessage(device, 0x4088, 0, reinterpret_cast<DWORD_PTR>(&answer)) != 0)
        return 19;
    // The answer counts only when its high word is zero: 0x00000C01 gives 43, but 0x00010C01 falls
    // back to 19, as a failed message or an unlisted version does.
    if (HIWORD(answer) != 0)
        return 19;
    switch (LOWORD(answer)) {
    case 0x0502:
        return 37;
    case 0x0C01:
        return 43;
    case 0x0C02:
        return 44;
    case 0x1001:
        return 56;
    case 0x1101:
        return 59;
    }
    return 19;
}

// The decisive type of one auxiliary device, or 0 to go on.
int GuessFromAux(UINT device, const AUXCAPS& caps)
{
    switch (caps.wMid) {
    case 2:
        if (caps.wPid == 405)
            g_saw405 = true;
        // GuessCard walks the devices downwards, so device 0 comes last and the flag already
        // covers the higher ones. A product 405 at device 1 makes device 0 answer 25; with none
        // seen it answers 15.
        if (device == 0)
            return g_saw405 ? 25 : 15;
        return 0;
    case 3:
        return caps.wPid <= 32 ? 6 : 0;
    case 5:
    case 31:
        return 16;
    case 22:
        return 45;
    case 46:
        return 52;
    case 82:
        return 53;
    case 100:
        return 54;
    case 144:
        return 57;
    case 30:
        return GuessCardFromProductIds(caps.wPid);
    case 52:
    case 88:
        return AztechVersion(device);
    }
    return 0;
}

// Tries every library in one mode before going on to the next mode. Each library is deleted before
// the result is used, so none is left current after the probe.
int ProbeLibraries()
{
    for (int mode = 0; mode <= 2; ++mode) {
        // The list is walked from its end, so the order of trial is 46, 51, 21, 3, 2.
        for (auto it = std::rbegin(kProbeList); it != std::rend(kProbeList); ++it) {
            if (!NewMixerLibrary(*it))
                continue;
            bool found = CurrentMixerLibrary()->Find(mode) != 0;
            DeleteMixerLibrary();
            // Types 21 and 42 share one library and are told apart by the name of the last device
            // read, which is normally MIDI device 0 when there is one.
            if (found)
                return *it == 21 && g_lastNameStart == 'P' ? 42 : *it;
        }
    }
    return 0;
}

class ProfileCardSettings final : public CardSettings {
public:
    std::string ReadCardId() override
    {
        char id[41] = "";
        // The file name has no path, so Windows looks for it in its own directory. The id is cut
        // at 40 characters.
        GetPrivateProfileString("Mixer", "The Card", "", id, sizeof id, "TROMVEL.INI");
        return id;
    }
    void WriteGuess(const char* rowName) override { WritePrivateProfileString("Mixer", "Guess", rowName, "TROMVEL.INI"); }
};

} // namespace

bool IsAztechType(int type) { return In(type, kAztech); }
bool IsMmMixerType(int type) { return In(type, kMmMixer); }
bool IsBitPairType(int type) { return In(type, kBitPair); }
bool IsDriverType(int type) { return In(type, kDriver); }
bool IsMsMixMgrType(int type) { return In(type, kMsMixMgr); }

CardSettings& DefaultCardSettings()
{
    static ProfileCardSettings settings;
    return settings;
}

// Confirms an auxiliary product id against the wave and then the MIDI devices. Id 10 has no entry
// in kWaveTable, so no wave device can settle it, but a MIDI device with id 25 gives type 4. A
// result of 0 lets GuessCard go on to its next auxiliary device.
int GuessCardFromProductIds(WORD auxProductId)
{
    for (UINT d = waveOutGetNumDevs(); d-- > 0;) {
        WAVEOUTCAPS caps {};
        if (waveOutGetDevCaps(d, &caps, sizeof caps) != 0)
            continue;
        g_lastNameStart = caps.szPname[0];
        if (caps.wMid == 30 && caps.wPid == auxProductId && kWaveTable[auxProductId])
            return kWaveTable[auxProductId];
    }
    for (UINT d = midiOutGetNumDevs(); d-- > 0;) {
        MIDIOUTCAPS caps {};
        if (midiOutGetDevCaps(d, &caps, sizeof caps) != 0)
            continue;
        g_lastNameStart = caps.szPname[0];
        if (caps.wMid != 30)
            continue;
        int candidate = kMidiByAux[auxProductId];
        if (candidate && (caps.wPid == auxProductId || kMidiByMidi[caps.wPid] == candidate))
            return candidate;
    }
    return 0;
}

int GuessCard()
{
    // Auxiliary devices all count as volume devices, even those whose capabilities can't be read;
    // wave and MIDI devices count only if they report volume support.
    int volumeDevices = auxGetNumDevs();
    // The test comes before the decrement, so the unsigned index stops after 0 and no devices
    // means no pass.
    for (UINT d = static_cast<UINT>(volumeDevices); d-- > 0;) {
        AUXCAPS caps {};
        if (auxGetDevCaps(d, &caps, sizeof caps) != 0)
            continue;
        g_lastNameStart = caps.szPname[0];
        if (int type = GuessFromAux(d, caps))
            return type;
    }
    for (UINT d = waveOutGetNumDevs(); d-- > 0;) {
        WAVEOUTCAPS caps {};
        if (waveOutGetDevCaps(d, &caps, sizeof caps) != 0)
            continue;
        g_lastNameStart = caps.szPname[0];
        if (caps.dwSupport & WAVECAPS_VOLUME)
            ++volumeDevices;
        if (caps.wMid == 3)
            return 39;
        if (caps.wMid == 30 && kWaveTable[caps.wPid])
            return kWaveTable[caps.wPid];
    }
    for (UINT d = midiOutGetNumDevs(); d-- > 0;) {
        MIDIOUTCAPS caps {};
        if (midiOutGetDevCaps(d, &caps, sizeof caps) != 0)
            continue;
        g_lastNameStart = caps.szPname[0];
        if (caps.dwSupport & MIDICAPS_VOLUME)
            ++volumeDevices;
    }
    // With nothing that has a volume the libraries are not probed. This is the one way to get -1;
    // a probe that finds nothing gives 0.
    if (volumeDevices == 0)
        return -1;
    return ProbeLibraries();
}

const char* ChooseCard(CardSettings& settings)
{
    std::string id = settings.ReadCardId();
    CardType = -1;
    bool named = false;
    for (int row = 0; row < kCardTableRows && !id.empty() && !named; ++row) {
        if (lstrcmpi(id.c_str(), CardTable[static_cast<size_t>(row)]) != 0)
            continue;
        // The last three rows are other names for earlier types: "SS5" is row 61 but becomes type
        // 30, so the later tests need to know only one number.
        CardType = static_cast<int16_t>(row == 61 ? 30 : row == 62 ? 31 : row == 63 ? 49 : row);
        named = true;
    }
    if (!named) {
        CardType = static_cast<int16_t>(GuessCard());
        // -1 must be caught before the lookup, since as an index it would become a huge number.
        // The guess is stored under its own key and doesn't replace the user's card id.
        settings.WriteGuess(CardType == -1 ? "NOMIXER" : CardTable[static_cast<size_t>(CardType)]);
        if (CardType == -1) {
            Families = {};
            return "NOMIXER";
        }
    }
    Families = {};
    Families.aztech = IsAztechType(CardType);
    Families.mmMixer = IsMmMixerType(CardType);
    Families.bitPair1525 = IsBitPairType(CardType);
    Families.installableDriver = IsDriverType(CardType);
    Families.msMixMgr = IsMsMixMgrType(CardType);
    // These three types return their own row name as the layout, for example "CONCERTO" for 36.
    if (CardType == 32 || CardType == 36 || CardType == 46)
        return CardTable[static_cast<size_t>(CardType)];
    return In(CardType, kMono) ? "MONO" : "STEREO";
}

// ChooseCard doesn't clear the product-405 flag, so a fresh detection in the same run needs this
// call first, or device 0 could still answer 25.
void ResetCardDetection()
{
    CardType = -1;
    Families = {};
    g_saw405 = false;
    g_lastNameStart = 0;
}

} // namespace cardmixer
