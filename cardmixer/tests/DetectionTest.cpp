// Choosing the card: by its id in the settings, else guessed from the device inventory and, last,
// from the vendor libraries present.

#include "CardFixture.h"

using namespace cardmixer;
using namespace cardmixer::testing;
using platform::card::AuxSpec;
using platform::card::CardProfile;

namespace {

// The tests pose a machine through the platform's test hooks (auxiliary, wave and MIDI devices,
// and library files), then let the detection choose a card and compare the answer. ChooseCard
// tries the id in the settings first and falls back to a guess. It returns the template's name,
// sets the globals CardType and Families, and records the guess and the number of guesses in the
// settings it is given. GuessCard and GuessCardFromProductIds are also called directly, to test
// the later steps without the settings. Because CardType, Families and the posed devices are
// shared, each case must pose its own machine before it asks.
class DetectionTest : public CardFixture {};

TEST_F(DetectionTest, ACardNamedInTheSettingsIsTakenInAnyCase)
{
    // Type and template are both checked because several types share a template: SB16 is type 25
    // and SS6 type 31, yet both answer "STEREO".
    struct Case {
        const char* id;
        int type;
        const char* tmpl;
    };
    for (Case c : { Case { "sb16", 25, "STEREO" }, { "Sb16", 25, "STEREO" }, { "SS6", 31, "STEREO" }, { "SS5", 30, "STEREO" },
             { "samsung-2", 49, "MONO" }, { "DUMMY", 1, "STEREO" }, { "MV2", 6, "STEREO" }, { "concerto", 36, "CONCERTO" },
             { "ROCKWELL", 46, "ROCKWELL" }, { "PACKBELL", 24, "MONO" } }) {
        platform::testing::UseCardProfile(platform::testing::CardProfileNamed("NODEVICES"));
        // Fresh settings for each row, so that the count of guesses checked below belongs to this
        // row alone.
        m_settings = {};
        m_settings.id = c.id;
        EXPECT_STREQ(ChooseCard(m_settings), c.tmpl) << c.id;
        EXPECT_EQ(CardType, c.type) << c.id;
        // No guess counted means the id alone decided, even when its letter case differs, as with
        // "Sb16".
        EXPECT_EQ(m_settings.guesses, 0) << c.id;
    }
}

// The families must be worked out anew at each choice. The second ChooseCard runs with no reset in
// between, so a flag left over from the Aztech card would still be set for COMPAQ.
TEST_F(DetectionTest, FamiliesFollowTheType)
{
    platform::testing::UseCardProfile(platform::testing::CardProfileNamed("NODEVICES"));
    m_settings.id = "AZTECH-AUDIO16";
    ChooseCard(m_settings);
    EXPECT_TRUE(Families.aztech);
    m_settings.id = "COMPAQ";
    ChooseCard(m_settings);
    EXPECT_FALSE(Families.aztech);
    EXPECT_TRUE(Families.msMixMgr);
}

// Leaving out the version poses a device whose version query fails, which is not the same as a
// version of 0. With capsFail the capability query fails and the detection must pass over the
// device. The version is a full DWORD so that a row can set its high word.
AuxSpec AuxDevice(WORD mid, WORD pid, std::optional<DWORD> version = std::nullopt, bool capsFail = false)
{
    AuxSpec spec;
    spec.mid = mid;
    spec.pid = pid;
    spec.version = version;
    spec.capsFail = capsFail;
    return spec;
}

// One posed machine and the expected result. Type 0 means that volume devices exist but none names
// a card; -1 means that there is no volume device at all. The guess is "NOMIXER" in both cases.
struct Inventory {
    const char* what;
    std::vector<AuxSpec> aux;
    int type;
    const char* guess;
};

TEST_F(DetectionTest, AGuessOverAuxiliaryDeviceInventories)
{
    // Devices are examined from the highest index down: with makers 22 and 144, device 1 (144)
    // wins and the type is 57. Maker 2 with pid 405 on device 1 does not end the search but
    // changes how device 0 is judged, so pid 1 there gives 25 instead of the 15 that maker 2 gets
    // otherwise. Versions are compared as whole DWORDs: 0x0502 gives 37, while 0x10502 falls to
    // the general Aztech answer 19, as a failed query does.
    const std::vector<Inventory> rows = {
        { "mfr 2 pid 405 on device 0", { AuxDevice(2, 405) }, 25, "SB16" },
        { "mfr 2 other pid on device 0", { AuxDevice(2, 400) }, 15, "CML3" },
        { "mfr 2 pid 405 on device 1 flags device 0", { AuxDevice(2, 1), AuxDevice(2, 405) }, 25, "SB16" },
        { "mfr 3 pid 32", { AuxDevice(3, 32) }, 6, "MV2" },
        { "mfr 3 pid 33 goes on", { AuxDevice(3, 33) }, 0, "NOMIXER" },
        { "mfr 5", { AuxDevice(5, 1) }, 16, "Z1" },
        { "mfr 31", { AuxDevice(31, 1) }, 16, "Z1" },
        { "mfr 22", { AuxDevice(22, 1) }, 45, "MWAVE" },
        { "mfr 46", { AuxDevice(46, 1) }, 52, "AUDIO-DRIVE" },
        { "mfr 82", { AuxDevice(82, 1) }, 53, "TEMPO" },
        { "mfr 100", { AuxDevice(100, 1) }, 54, "ROADRUNNER" },
        { "mfr 144", { AuxDevice(144, 1) }, 57, "MC-ISP-16" },
        { "mfr 52 version 0x0502", { AuxDevice(52, 1, 0x0502) }, 37, "AZTECH-AUDIO16" },
        { "mfr 88 version 0x0C01", { AuxDevice(88, 1, 0x0C01) }, 43, "AZTECH-AUDIO16N" },
        { "mfr 52 version 0x0C02", { AuxDevice(52, 1, 0x0C02) }, 44, "AZTECH-AUDIO16C" },
        { "mfr 52 version 0x1001", { AuxDevice(52, 1, 0x1001) }, 56, "AZTECH-BX-III" },
        { "mfr 52 version 0x1101", { AuxDevice(52, 1, 0x1101) }, 59, "AZTECH-AUDIO16W" },
        { "mfr 52 other version", { AuxDevice(52, 1, 0x0777) }, 19, "AZTECH-NX-PRO" },
        { "mfr 52 high word set", { AuxDevice(52, 1, 0x10502) }, 19, "AZTECH-NX-PRO" },
        { "mfr 52 failing version", { AuxDevice(52, 1) }, 19, "AZTECH-NX-PRO" },
        { "device 1 decides before device 0", { AuxDevice(22, 1), AuxDevice(144, 1) }, 57, "MC-ISP-16" },
        { "failing caps are skipped", { AuxDevice(22, 1), AuxDevice(144, 1, std::nullopt, true) }, 45, "MWAVE" },
        { "unknown makers only", { AuxDevice(77, 1) }, 0, "NOMIXER" },
        { "nothing with volume", {}, -1, "NOMIXER" },
    };
    for (const Inventory& row : rows) {
        // Clears what the previous row's detection left behind, so that the rows do not depend on
        // their order.
        ResetCardDetection();
        CardProfile profile;
        profile.name = row.what;
        profile.aux = row.aux;
        platform::testing::UseCardProfile(profile);
        m_settings = {};
        const char* tmpl = ChooseCard(m_settings);
        EXPECT_EQ(CardType, row.type) << row.what;
        EXPECT_EQ(m_settings.guess, row.guess) << row.what;
        // A choice without an id counts exactly one guess, also when the guess finds no card.
        EXPECT_EQ(m_settings.guesses, 1) << row.what;
        // Without any volume device the families must all be off too, including those set by
        // earlier rows.
        if (row.type == -1) {
            EXPECT_STREQ(tmpl, "NOMIXER");
            EXPECT_FALSE(Families.aztech || Families.mmMixer || Families.msMixMgr || Families.bitPair1525 || Families.installableDriver);
        }
    }
}

// An id that is not in the table does not fail the choice. It leads to the same guess as an empty
// one, here from maker 22 to type 45.
TEST_F(DetectionTest, AnUnknownIdIsGuessed)
{
    CardProfile profile;
    profile.aux = { AuxDevice(22, 1) };
    platform::testing::UseCardProfile(profile);
    m_settings.id = "NOSUCHCARD";
    ChooseCard(m_settings);
    EXPECT_EQ(CardType, 45);
    EXPECT_EQ(m_settings.guess, "MWAVE");
}

// With no auxiliary device to go by, the wave device's maker and product decide. Maker 30 looks
// its product up in a table, so 59 gives 31 and 81 gives 0, while maker 3 gives 39 even with
// product 81.
TEST_F(DetectionTest, WaveAndMidiDevicesCountAndDecide)
{
    platform::testing::UseCardProfile(platform::testing::CardProfileNamed("NODEVICES"));
    platform::testing::WaveOutDeviceSpec wave;
    wave.mid = 30;
    wave.pid = 59;
    m_desktop.Sound().SetWaveDevices({ wave });
    EXPECT_EQ(GuessCard(), 31);
    wave.pid = 81; // past the table's end
    // The device list holds a copy of the spec, so a changed field takes effect only when the list
    // is set again.
    m_desktop.Sound().SetWaveDevices({ wave });
    EXPECT_EQ(GuessCard(), 0);
    wave.mid = 3;
    m_desktop.Sound().SetWaveDevices({ wave });
    EXPECT_EQ(GuessCard(), 39);
    m_desktop.Sound().SetWaveDevices({});
    platform::testing::MidiOutDeviceSpec midi;
    // Volume support makes the MIDI device count as a volume device. The answer is therefore 0,
    // not the -1 of a machine with nothing to control.
    midi.support = MIDICAPS_VOLUME;
    m_desktop.Midi().SetDevices({ midi }, std::nullopt, {});
    EXPECT_EQ(GuessCard(), 0); // a volume device, and no library
}

// The argument is the auxiliary device's product id, and the wave or MIDI device must agree with
// it. Auxiliary 75 with wave 75 gives 49, but 74 with wave 75 gives 0.
TEST_F(DetectionTest, ProductTablesOfManufacturer30)
{
    platform::testing::UseCardProfile(platform::testing::CardProfileNamed("NODEVICES"));
    platform::testing::WaveOutDeviceSpec wave;
    wave.mid = 30;
    wave.pid = 75;
    m_desktop.Sound().SetWaveDevices({ wave });
    EXPECT_EQ(GuessCardFromProductIds(75), 49);
    EXPECT_EQ(GuessCardFromProductIds(74), 0);
    m_desktop.Sound().SetWaveDevices({});
    platform::testing::MidiOutDeviceSpec midi = NoVolumeMidi();
    midi.mid = 30;
    midi.pid = 43; // its own id equals the auxiliary one
    m_desktop.Midi().SetDevices({ midi }, std::nullopt, {});
    EXPECT_EQ(GuessCardFromProductIds(43), 31);
    midi.pid = 52; // the MIDI table names the same card
    m_desktop.Midi().SetDevices({ midi }, std::nullopt, {});
    // The two ids need not be equal: auxiliary 43 and MIDI 52 both lead to type 31, so the card is
    // accepted.
    EXPECT_EQ(GuessCardFromProductIds(43), 31);
    midi.pid = 53; // another card
    m_desktop.Midi().SetDevices({ midi }, std::nullopt, {});
    EXPECT_EQ(GuessCardFromProductIds(43), 0);
    EXPECT_EQ(GuessCardFromProductIds(58), 0); // at the table's end
    // An id far beyond the table must give 0 and not be used as an index.
    EXPECT_EQ(GuessCardFromProductIds(2000), 0);
}

// The libraries present decide last, in the probe list's reverse order and mode by mode.
TEST_F(DetectionTest, LibraryProbeOrder)
{
    // nameStart is the first letter of the MIDI device's name. It separates two cards that share a
    // library: with AWP2MIX.DLL, 'S' gives type 21 and 'P' gives 42.
    struct Case {
        std::vector<const char*> files;
        bool loadedByOther;
        char nameStart;
        int type;
    };
    // When two files are on disk, the one probed first wins: RHSIWAV.DRV beats MSMIXMGR.DLL (46,
    // not 51) and AWP2MIX.DLL beats ARIA.DRV (21, not 3). A whole pass over the list in one mode
    // comes before the next mode, so an ARIA.DRV that is already loaded beats an RHSIWAV.DRV that
    // is only on disk.
    const std::vector<Case> cases = {
        { { "ARIA.DRV" }, false, 'S', 3 },
        { { "AWP2MIX.DLL" }, false, 'S', 21 },
        { { "AWP2MIX.DLL" }, false, 'P', 42 },
        { { "MSMIXMGR.DLL" }, false, 'S', 51 },
        { { "RHSIWAV.DRV", "MSMIXMGR.DLL" }, false, 'S', 46 },
        { { "ARIA.DRV", "AWP2MIX.DLL" }, false, 'S', 21 },
        { { "RHSIWAV.DRV", "ARIA.DRV" }, true, 'S', 3 }, // mode 0 finds the loaded one first
        { {}, false, 'S', 0 },
    };
    for (const Case& c : cases) {
        CardProfile profile;
        // Maker 77 is unknown: the machine has a volume device, but nothing before the libraries
        // can decide.
        profile.aux = { AuxDevice(77, 1) };
        for (const char* file : c.files) {
            platform::card::LibrarySpec spec;
            spec.name = file;
            profile.libraries.push_back(spec);
        }
        platform::testing::UseCardProfile(profile);
        platform::testing::MidiOutDeviceSpec midi = NoVolumeMidi();
        midi.name = std::string(1, c.nameStart) + "Synth";
        m_desktop.Midi().SetDevices({ midi }, std::nullopt, {});
        HINSTANCE other;
        if (c.loadedByOther)
            other = LoadLibrary("ARIA.DRV");
        EXPECT_EQ(GuessCard(), c.type) << c.files.size() << c.nameStart;
        if (c.loadedByOther) {
            // The probe must leave the other program's load count as it was, so a library it
            // looked at is neither kept nor freed once too often.
            EXPECT_EQ(GetModuleUsage(other), 1);
            FreeLibrary(other);
        }
    }
}

} // namespace
