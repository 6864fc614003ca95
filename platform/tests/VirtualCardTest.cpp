// The virtual sound card: the mixer interface's contract, drivers' dialects, the installable
// driver's notices, vendor libraries as files and modules, persistence, and what is heard.

#include "WindowTestLog.h"
#include "platform/Files.h"
#include "platform/Session.h"
#include "platform/VendorMixers.h"
#include "platform/testing/TestDesktop.h"
#include "platform/testing/VirtualCard.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace platform::testing;
using platform::card::AuxSpec;
using platform::card::CardProfile;
using platform::card::Dialect;

namespace {

// Removes the window's posted messages of one number and tells how many there were. Equal lower
// and upper bounds leave other messages queued, and since the counted ones are gone, a second call
// counts only what came after the first.
int TakePosted(HWND window, UINT message)
{
    MSG msg;
    int count = 0;
    while (PeekMessage(&msg, window, message, message, PM_REMOVE | PM_NOYIELD))
        ++count;
    return count;
}

// Builds the request for a mixer get or set, with each value 4 bytes wide. The structure holds
// only the pointer, so the caller's array must outlive it: a get writes there and a set reads from
// there. A count of items other than zero is for a multiplexer, whose array has one value per
// item, as control 20 with 1 channel and 2 items.
MIXERCONTROLDETAILS Details(DWORD id, DWORD channels, DWORD items, DWORD* values)
{
    return { kMixerControlDetailsSize, id, channels, items, 4, values };
}

// Members are built in this order and destroyed in reverse, so the log's windows live wholly
// within the desktop's life. Each test gets its own desktop; one that depends on a certain card
// puts it in with UseCardProfile before its first call.
class VirtualCardTest : public ::testing::Test {
protected:
    TestDesktop m_desktop;
    WindowTestLog m_log;
};

TEST_F(VirtualCardTest, EverySetSendsOneNoticeToEachWindowHandleUnchangedValuesIncluded)
{
    UseCardProfile(CardProfileNamed("MSWSS"));
    HWND panel = m_log.Create("panel", WS_OVERLAPPED, RECT { 0, 0, 10, 10 });
    HWND other = m_log.Create("other", WS_OVERLAPPED, RECT { 0, 0, 10, 10 });
    HMIXER mine, theirs, silent;
    ASSERT_EQ(mixerOpen(&mine, 0, panel.value, 0, CALLBACK_WINDOW), MMSYSERR_NOERROR);
    ASSERT_EQ(mixerOpen(&theirs, 0, other.value, 0, CALLBACK_WINDOW), MMSYSERR_NOERROR);
    // Opened without the window flag, so this mixer has nobody to tell. It is here to show that
    // such a handle adds no notice to the other two's counts.
    ASSERT_EQ(mixerOpen(&silent, 0, 0, 0, 0), MMSYSERR_NOERROR);
    DWORD values[2] = { 0x8000, 0x4000 };
    auto details = Details(5, 2, 0, values);
    EXPECT_EQ(mixerSetControlDetails(mine, &details, 0), MMSYSERR_NOERROR);
    // The same values once more: the card does not compare with what it holds, so this set counts
    // as a change too. Two sets through one handle give two notices to each window, the one that
    // belongs to the other handle included.
    EXPECT_EQ(mixerSetControlDetails(mine, &details, 0), MMSYSERR_NOERROR);
    EXPECT_EQ(TakePosted(panel, MM_MIXM_CONTROL_CHANGE), 2);
    EXPECT_EQ(TakePosted(other, MM_MIXM_CONTROL_CHANGE), 2);
    // A mixer register is named by control and then channel, so control 5's two values lie in
    // mixer.5.0 and mixer.5.1 in the order of the array.
    EXPECT_EQ(CardRegister("mixer.5.0"), 0x8000u);
    EXPECT_EQ(CardRegister("mixer.5.1"), 0x4000u);
    // A change that did not come through any of the open handles is told as well. The count is 1
    // and not 3 because TakePosted emptied the queue above.
    ExternalCardChange("mixer.3.0", 7);
    EXPECT_EQ(TakePosted(panel, MM_MIXM_CONTROL_CHANGE), 1);
    mixerClose(mine);
    mixerClose(theirs);
    mixerClose(silent);
}

// Programs open and close the mixer at every start: once the handles go round, a new one must be
// neither null nor the handle of a mixer still open, whose close would take the other's notices.
TEST_F(VirtualCardTest, MixerHandlesThatGoRoundSkipNullAndTheHandlesStillOpen)
{
    UseCardProfile(CardProfileNamed("MSWSS"));
    HWND panel = m_log.Create("panel", WS_OVERLAPPED, RECT { 0, 0, 10, 10 });
    HMIXER kept;
    ASSERT_EQ(mixerOpen(&kept, 0, panel.value, 0, CALLBACK_WINDOW), MMSYSERR_NOERROR);
    // As many opens as a 16-bit number has values. With one handle kept open throughout, numbers
    // handed out in turn must come to both zero and the kept one within this loop, which is where
    // they have to be passed over.
    for (unsigned i = 0; i < 0x10000; ++i) {
        HMIXER next;
        ASSERT_EQ(mixerOpen(&next, 0, 0, 0, 0), MMSYSERR_NOERROR);
        ASSERT_TRUE(next) << "open " << i;
        ASSERT_NE(next, kept) << "open " << i << " took the handle of the mixer still open";
        ASSERT_EQ(mixerClose(next), MMSYSERR_NOERROR);
    }
    // The real proof: had one of the closes above hit the kept mixer's entry, this change would
    // find no window to tell.
    ExternalCardChange("mixer.3.0", 7);
    EXPECT_EQ(TakePosted(panel, MM_MIXM_CONTROL_CHANGE), 1) << "the first mixer still has its notices";
    EXPECT_EQ(mixerClose(kept), MMSYSERR_NOERROR);
}

TEST_F(VirtualCardTest, AFailingReadLeavesTheCallersValueAndAFailingSetSendsNothing)
{
    CardProfile profile = CardProfileNamed("MSWSS");
    // Adds control 40, a control whose sets are refused although the request is well formed. That
    // separates a failure of the card from a mistake in the caller's structure.
    profile.mixers[0].controls.push_back({ 40, 1, 0, true });
    UseCardProfile(profile);
    HWND panel = m_log.Create("panel", WS_OVERLAPPED, RECT { 0, 0, 10, 10 });
    HMIXER mixer;
    ASSERT_EQ(mixerOpen(&mixer, 0, panel.value, 0, CALLBACK_WINDOW), MMSYSERR_NOERROR);
    // A value no read here would give, so that a failing read which wrote anything, even zero,
    // would show.
    DWORD value[2] = { 1234, 1234 };
    auto unknown = Details(99, 1, 0, value);
    EXPECT_NE(mixerGetControlDetails(mixer, &unknown, 0), MMSYSERR_NOERROR);
    EXPECT_EQ(value[0], 1234u);
    auto wrongSize = Details(5, 1, 0, value);
    // Control 5 exists and reads well elsewhere, so the wrong structure size alone is the reason
    // for the refusal.
    wrongSize.cbStruct = 40;
    EXPECT_NE(mixerGetControlDetails(mixer, &wrongSize, 0), MMSYSERR_NOERROR);
    EXPECT_EQ(value[0], 1234u);
    auto failing = Details(40, 1, 0, value);
    EXPECT_NE(mixerSetControlDetails(mixer, &failing, 0), MMSYSERR_NOERROR);
    EXPECT_EQ(TakePosted(panel, MM_MIXM_CONTROL_CHANGE), 0);
    // A handle nobody opened is refused too, before or regardless of what the control itself would
    // answer.
    EXPECT_NE(mixerSetControlDetails(HMIXER(999), &failing, 0), MMSYSERR_NOERROR);
    mixerClose(mixer);
}

// Both sides written to a one-channel control, as a stereo level's thumbs: the card keeps the louder.
// Reads still take no more channels than the control has.
TEST_F(VirtualCardTest, ATwoChannelSetOnAOneChannelControlKeepsTheLouderSide)
{
    UseCardProfile(CardProfileNamed("MSWSS"));
    HWND panel = m_log.Create("panel", WS_OVERLAPPED, RECT { 0, 0, 10, 10 });
    HMIXER mixer;
    ASSERT_EQ(mixerOpen(&mixer, 0, panel.value, 0, CALLBACK_WINDOW), MMSYSERR_NOERROR);
    // The set with two channels takes 0x2000 and 0x5000 and the card keeps 0x5000 in its single
    // register. The third value is there only for the request with three channels, which must be
    // refused.
    DWORD sides[3] = { 0x2000, 0x5000, 0x7000 };
    auto both = Details(7, 2, 0, sides);
    EXPECT_EQ(mixerSetControlDetails(mixer, &both, 0), MMSYSERR_NOERROR);
    EXPECT_EQ(CardRegister("mixer.7.0"), 0x5000u);
    EXPECT_EQ(TakePosted(panel, MM_MIXM_CONTROL_CHANGE), 1);
    // Taking the louder side is an allowance for a left and right pair only. Three channels on a
    // one-channel control remain an error, and the register keeps the 0x5000 that is read back
    // below.
    auto three = Details(7, 3, 0, sides);
    EXPECT_EQ(mixerSetControlDetails(mixer, &three, 0), MMSYSERR_INVALPARAM);
    DWORD items[2] = { 1, 1 };
    auto sources = Details(20, 2, 2, items);
    EXPECT_EQ(mixerSetControlDetails(mixer, &sources, 0), MMSYSERR_INVALPARAM) << "a multiplexer has its items";

    DWORD read[2] = { 7, 7 };
    auto readBoth = Details(7, 2, 0, read);
    EXPECT_EQ(mixerGetControlDetails(mixer, &readBoth, 0), MMSYSERR_INVALPARAM);
    auto readOne = Details(7, 1, 0, read);
    ASSERT_EQ(mixerGetControlDetails(mixer, &readOne, 0), MMSYSERR_NOERROR);
    EXPECT_EQ(read[0], 0x5000u);
    mixerClose(mixer);
}

TEST_F(VirtualCardTest, OnlyDeviceZeroExistsAndACardWithoutTheInterfaceHasNone)
{
    UseCardProfile(CardProfileNamed("KARAOKE"));
    EXPECT_EQ(mixerGetNumDevs(), 1);
    MIXERCAPS caps {};
    EXPECT_EQ(mixerGetDevCaps(0, &caps, 46), MMSYSERR_NOERROR);
    EXPECT_EQ(DWORD { caps.cDestinations }, 2u);
    // With one device the only number is 0, so 1 is already past the end, for the capabilities and
    // for the open alike.
    EXPECT_EQ(mixerGetDevCaps(1, &caps, 46), MMSYSERR_BADDEVICEID);
    HMIXER handle;
    EXPECT_EQ(mixerOpen(&handle, 1, 0, 0, 0), MMSYSERR_BADDEVICEID);
    // Putting in another card in the middle of a test takes effect at the next call: the count
    // that was 1 is now 0.
    UseCardProfile(CardProfileNamed("NODEVICES"));
    EXPECT_EQ(mixerGetNumDevs(), 0);
    EXPECT_EQ(auxGetNumDevs(), 0);
}

TEST_F(VirtualCardTest, KaraokeAnswersOnlyOnAMixerThatHasIt)
{
    // Both cards get the same two messages: 0x400A turns the register on and 0x400B turns it off.
    // On the card without karaoke both must fail with a result other than zero and the register
    // must stay at 0 throughout.
    for (const char* name : { "KARAOKE", "MIXER" }) {
        UseCardProfile(CardProfileNamed(name));
        HMIXER handle;
        ASSERT_EQ(mixerOpen(&handle, 0, 0, 0, 0), MMSYSERR_NOERROR);
        // Made a string first, since comparing the two character pointers would compare addresses
        // and not the text.
        bool karaoke = std::string(name) == "KARAOKE";
        EXPECT_EQ(mixerMessage(handle, 0x400A, 0, 0) == 0, karaoke) << name;
        EXPECT_EQ(CardRegister("mixer.karaoke"), karaoke ? 1u : 0u);
        EXPECT_EQ(mixerMessage(handle, 0x400B, 0, 0) == 0, karaoke) << name;
        EXPECT_EQ(CardRegister("mixer.karaoke"), 0u);
        mixerClose(handle);
    }
}

// The same message number means different things to different drivers.
TEST_F(VirtualCardTest, PrivateMessagesAreReadByEachDevicesDialect)
{
    CardProfile profile;
    profile.name = "DIALECTS";
    AuxSpec bits;
    bits.dialect = Dialect::BitPair1525;
    AuxSpec mwave;
    mwave.dialect = Dialect::Mwave45;
    AuxSpec card33;
    card33.dialect = Dialect::Card33;
    AuxSpec plain;
    // A device's place in this list is the number the calls below use: 0 for the bit pair, 1 for
    // Mwave45, 2 for Card33, and 3 for the one left without a dialect.
    profile.aux = { bits, mwave, card33, plain };
    UseCardProfile(profile);

    EXPECT_EQ(auxOutMessage(0, 0x4005, 0x6, 0), 0u); // input bits
    DWORD gain = 0x11112222;
    EXPECT_EQ(auxOutMessage(1, 0x4011, gain, 0), 0u); // record gain
    DWORD answer = 0;
    // For device 1 this number reads back the gain just set, while for device 0, two calls on, the
    // same 0x4006 clears bits. The address is passed in both parameters, so the test does not
    // depend on which of them the driver writes through.
    EXPECT_EQ(auxOutMessage(1, 0x4006, reinterpret_cast<DWORD_PTR>(&answer), reinterpret_cast<DWORD_PTR>(&answer)), 0u);
    EXPECT_EQ(answer, gain);
    EXPECT_EQ(auxOutMessage(0, 0x4006, 0x2, 0), 0u); // clears an input bit
    // Device 0 was given 0x6 and then told to clear 0x2, which leaves 0x4. The messages to device
    // 1 in between did not touch it, as each device has its own registers.
    EXPECT_EQ(CardRegister("aux0.inputs"), 0x4u);
    EXPECT_EQ(auxOutMessage(2, 0x4000, 0xABCD, 0), 0u); // master
    EXPECT_EQ(auxOutMessage(2, 0x4001, reinterpret_cast<DWORD_PTR>(&answer), 0), 0u);
    EXPECT_EQ(answer, 0xABCDu);
    // On device 2 the number 0x4001 has just read the master level back into an address; here it
    // takes no address and only raises the device's count of re-reads.
    EXPECT_EQ(auxOutMessage(1, 0x4001, 0, 0), 0u); // re-reads its settings
    EXPECT_EQ(CardRegister("aux1.reread"), 1u);
    // Two kinds of refusal: device 3 exists but has no dialect to read the message by, and device
    // 9 does not exist.
    EXPECT_NE(auxOutMessage(3, 0x4005, 1, 1), 0u);
    EXPECT_NE(auxOutMessage(9, 0x4005, 1, 1), 0u);
    // The log keeps calls in order, so index 2 below is the third message sent. Addresses are
    // logged as kPointerArg, because a real address would differ from run to run. The inner
    // parentheses keep the macro from splitting the braces at their commas.
    EXPECT_THAT(CardCalls().front(), (CardCall { "auxOutMessage", 0, 0x4005, 6, 0 }));
    EXPECT_EQ(CardCalls()[2], (CardCall { "auxOutMessage", 1, 0x4006, kPointerArg, kPointerArg }));
}

TEST_F(VirtualCardTest, AVersionQueryAnswersOrFails)
{
    CardProfile profile;
    AuxSpec answers;
    // Only the first device is given a version. The second keeps the default and stands for a
    // driver that does not know the question.
    answers.version = 0x0C01;
    profile.aux = { answers, AuxSpec {} };
    UseCardProfile(profile);
    DWORD version = 0;
    EXPECT_EQ(auxOutMessage(0, 0x4088, 0, reinterpret_cast<DWORD_PTR>(&version)), 0u);
    EXPECT_EQ(version, 0x0C01u);
    // Cleared again, or the first device's answer would still be here and hide whether the failing
    // query wrote something.
    version = 0;
    EXPECT_NE(auxOutMessage(1, 0x4088, 0, reinterpret_cast<DWORD_PTR>(&version)), 0u);
    EXPECT_EQ(version, 0u);
}

// The driver calls back through plain function pointers, which cannot capture a test's locals, so
// what they receive goes into globals. The list outlives a test and has to be cleared before use.
std::vector<std::pair<WORD, WORD>> g_notices;
DWORD g_reply = 0;
void Notice(WORD first, WORD, WORD, WORD window, WORD, WORD, WORD, WORD) { g_notices.push_back({ first, window }); }
void Reply(DWORD selection) { g_reply = selection; }

TEST_F(VirtualCardTest, TheInstallableDriverNotifiesOncePerChangeAndTwiceForASwitchOff)
{
    UseCardProfile(CardProfileNamed("CSDEMO"));
    g_notices.clear();
    HDRVR driver = OpenDriver("CS31BA11.DRV", nullptr, 0);
    ASSERT_TRUE(driver);
    // The last field is the caller's own word: it comes back as the fourth argument of each
    // notice, which is how 77 is found in the list. The same structure's address is given to turn
    // notices on and later off, so it must stay alive in between.
    CardDriverNotice notice { 0, &Notice, 0, 77 };
    SendDriverMessage(driver, CDRV_NOTIFYON, reinterpret_cast<LPARAM>(&notice), 0);
    SendDriverMessage(driver, CDRV_SETSWITCH, 0x41, 1);
    EXPECT_EQ(g_notices.size(), 1u);
    // Switching on gave one notice; switching off gives two, which makes three in all.
    SendDriverMessage(driver, CDRV_SETSWITCH, 0x41, 0);
    EXPECT_EQ(g_notices.size(), 3u);
    EXPECT_EQ(g_notices.back().second, 77);
    SendDriverMessage(driver, CDRV_SELECT, 3, 0);
    // The answer does not come as the message's result: the driver calls the function it is
    // handed, and that stores the selection.
    SendDriverMessage(driver, CDRV_QUERYSELECT, reinterpret_cast<LPARAM>(&Reply), 0);
    EXPECT_EQ(g_reply, 3u);
    SendDriverMessage(driver, CDRV_NOTIFYOFF, reinterpret_cast<LPARAM>(&notice), 0);
    SendDriverMessage(driver, CDRV_SETLEVEL, 0x50, 0x12345678);
    EXPECT_EQ(g_notices.size(), 4u); // the select's, none after notices went off
    // The register's name has the level's number in decimal, so 0x50 is found under 80. The level
    // is set even though nobody is told of it.
    EXPECT_EQ(CardRegister("driver.level.80"), 0x12345678u);
    EXPECT_TRUE(CloseDriver(driver, 0, 0));
    // A closed or never-opened handle is answered harmlessly.
    DWORD level = 5;
    EXPECT_NE(SendDriverMessage(HDRVR(), CDRV_GETLEVEL, 0x50, reinterpret_cast<LPARAM>(&level)), 0);
    EXPECT_EQ(level, 5u);
    EXPECT_FALSE(OpenDriver("other.drv", nullptr, 0));
}

TEST_F(VirtualCardTest, VendorLibrariesAreFilesAndModulesAsTheProfileSays)
{
    CardProfile profile = CardProfileNamed("MV2");
    // The first flag puts the file on disk and the second makes loading it fail; the list holds
    // the functions the module lacks. A program can therefore find ARIA.DRV as a file and still
    // not load it, and can load MSMIXMGR.DLL and still miss one function.
    profile.libraries.push_back({ "ARIA.DRV", true, true, {} });
    profile.libraries.push_back({ "MSMIXMGR.DLL", true, false, { "mixerSetControlDetails" } });
    UseCardProfile(profile);
    OFSTRUCT of {};
    EXPECT_NE(OpenFile("MMMIXER.DLL", &of, OF_EXIST), HFILE_ERROR);
    EXPECT_EQ(OpenFile("AWP2MIX.DLL", &of, OF_EXIST), HFILE_ERROR);
    HINSTANCE mmmixer = LoadLibrary("MMMIXER.DLL");
    // LoadLibrary tells errors by values below 32, so a check for a handle other than null would
    // take a failure for a module.
    ASSERT_GE(mmmixer.value, 32);
    auto numDevs = reinterpret_cast<MixGetNumDevsProc>(GetProcAddress(mmmixer, "mixGetNumDevs"));
    ASSERT_TRUE(numDevs);
    EXPECT_EQ(numDevs(), 1);
    FreeLibrary(mmmixer);
    EXPECT_LT(LoadLibrary("AWP2MIX.DLL").value, 32); // not on disk
    EXPECT_LT(LoadLibrary("ARIA.DRV").value, 32); // on disk, does not load
    HINSTANCE manager = LoadLibrary("MSMIXMGR.DLL");
    ASSERT_GE(manager.value, 32);
    EXPECT_TRUE(GetProcAddress(manager, "mixerGetControlDetails"));
    // Only the listed name is gone; its neighbour above is still found. Code that looks up
    // functions by name has to test each pointer, not just the module.
    EXPECT_FALSE(GetProcAddress(manager, "mixerSetControlDetails"));
    FreeLibrary(manager);
}

TEST_F(VirtualCardTest, MmSystemIsResidentWithOrWithoutItsMixerFunctions)
{
    UseCardProfile(CardProfileNamed("KARAOKE"));
    HINSTANCE mmsystem = GetModuleHandle("MMSYSTEM");
    ASSERT_TRUE(mmsystem);
    EXPECT_TRUE(GetProcAddress(mmsystem, "mixerGetNumDevs"));
    UseCardProfile(CardProfileNamed("VOLUMEONLY"));
    // The handle was fetched under the former card and is still used here: the module stays the
    // same, and its functions follow the card that is in now.
    EXPECT_FALSE(GetProcAddress(mmsystem, "mixerGetNumDevs"));
}

TEST_F(VirtualCardTest, LevelsPersistAcrossRuns)
{
    UseCardProfile(CardProfileNamed("SB16"));
    // The low word is the left side and the high word the right: 0x8000 of 65535 is about half and
    // 0x4000 about a quarter, as the gains below show.
    EXPECT_EQ(auxSetVolume(0, 0x40008000), MMSYSERR_NOERROR);
    RestartCard();
    auto [left, right] = CardSynthGain();
    EXPECT_NEAR(left, 0x8000 / 65535.0, 1e-4);
    EXPECT_NEAR(right, 0x4000 / 65535.0, 1e-4);
    DWORD volume = 0;
    EXPECT_EQ(auxGetVolume(0, &volume), MMSYSERR_NOERROR);
    EXPECT_EQ(volume, 0x40008000u);
    // Only the query is listed. The set made before the restart is no longer in the log, though
    // its effect was kept, and asking for the gain from the test's side is not logged as a call.
    EXPECT_EQ(CardCalls(), (std::vector<CardCall> { { "auxGetVolume", 0, 0, kPointerArg, 0 } }));
}

// The card keeps the levels its wave and MIDI outputs are given too: the next run's fresh devices
// have them.
TEST_F(VirtualCardTest, TheOutputDevicesLevelsAreKeptToTheNextRun)
{
    struct Case {
        const char* name;
        bool wave;
        bool stereo;
        DWORD kept;
    };
    // Each output is set to left 0x8000 and right 0x4000. A stereo device gives both back; a mono
    // one has a single level, taken from the low word and read in both halves, hence 0x80008000.
    const Case cases[] = { { "wave", true, true, 0x40008000 }, { "mono wave", true, false, 0x80008000 },
        { "MIDI", false, true, 0x40008000 }, { "mono MIDI", false, false, 0x80008000 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UseCardProfile(CardProfileNamed("ROCKWELL"));
        auto install = [&] {
            WaveOutDeviceSpec wave;
            MidiOutDeviceSpec midi;
            // The volume flag without the separate left and right flag is what makes the device a
            // mono one.
            if (!c.stereo) {
                wave.support = WAVECAPS_VOLUME;
                midi.support = MIDICAPS_VOLUME;
            }
            m_desktop.Sound().SetWaveDevices({ wave });
            m_desktop.Midi().SetDevices({ midi }, std::nullopt, {});
        };
        install();
        EXPECT_EQ(c.wave ? waveOutSetVolume(0, 0x40008000) : midiOutSetVolume(0, 0x40008000), MMSYSERR_NOERROR);
        // New devices replace the ones whose level was set, so the level read after the restart
        // can only have come from the card.
        install();
        RestartCard();
        DWORD volume = 0;
        EXPECT_EQ(c.wave ? waveOutGetVolume(0, &volume) : midiOutGetVolume(0, &volume), MMSYSERR_NOERROR);
        EXPECT_EQ(volume, c.kept);
    }
}

TEST_F(VirtualCardTest, AFreshMachineHasTheMixerInterfaceCardWithItsLibraryOnDisk)
{
    // Nothing asked the card anything yet: its software was put in place as the desktop started.
    OFSTRUCT of {};
    EXPECT_NE(OpenFile("C:\\WINDOWS\\SYSTEM\\MSMIXMGR.DLL", &of, OF_EXIST), HFILE_ERROR);
    // Looking for the file is not a call to the card, so the log is still empty here. No profile
    // is chosen in this test on purpose, as that would hide what a new desktop starts with.
    EXPECT_TRUE(CardCalls().empty());
    EXPECT_EQ(mixerGetNumDevs(), 1u);
}

TEST_F(VirtualCardTest, AFreshMixerReadsAsItPlaysAndRecordsAndTheMasterMuteSilences)
{
    UseCardProfile(CardProfileNamed("MSWSS"));
    HMIXER mixer;
    ASSERT_EQ(mixerOpen(&mixer, 0, 0, 0, 0), MMSYSERR_NOERROR);
    // Neither full level nor silence, so that a read which left the array alone would be seen.
    DWORD values[2] = { 7, 7 };
    auto master = Details(5, 2, 0, values);
    ASSERT_EQ(mixerGetControlDetails(mixer, &master, 0), MMSYSERR_NOERROR);
    EXPECT_EQ(values[0], 0xFFFFu) << "never written, it plays at full";
    EXPECT_EQ(values[1], 0xFFFFu);
    EXPECT_EQ(CardWaveGain(), std::make_pair(1.0f, 1.0f));
    DWORD gain = 7;
    auto recordGain = Details(7, 1, 0, &gain);
    ASSERT_EQ(mixerGetControlDetails(mixer, &recordGain, 0), MMSYSERR_NOERROR);
    EXPECT_EQ(gain, 0u) << "what is not heard reads as written";
    DWORD items[2] = { 7, 7 };
    auto sources = Details(20, 1, 2, items);
    ASSERT_EQ(mixerGetControlDetails(mixer, &sources, 0), MMSYSERR_NOERROR);
    EXPECT_EQ(items[0], 1u) << "a multiplexer nobody set records from its first source";
    EXPECT_EQ(items[1], 0u);
    items[0] = 0;
    items[1] = 1;
    ASSERT_EQ(mixerSetControlDetails(mixer, &sources, 0), MMSYSERR_NOERROR);
    // Overwritten so that the 0 and 1 below must come from the card and not from the values the
    // set was given.
    items[0] = items[1] = 7;
    ASSERT_EQ(mixerGetControlDetails(mixer, &sources, 0), MMSYSERR_NOERROR);
    EXPECT_EQ(items[0], 0u) << "the source chosen";
    EXPECT_EQ(items[1], 1u);

    DWORD muted = 1;
    auto mute = Details(13, 1, 0, &muted);
    ASSERT_EQ(mixerSetControlDetails(mixer, &mute, 0), MMSYSERR_NOERROR);
    EXPECT_EQ(CardWaveGain(), std::make_pair(0.0f, 0.0f));
    EXPECT_EQ(CardSynthGain(), std::make_pair(0.0f, 0.0f));
    // The mute does not touch the levels: once it is off, the synthesizer is back at full without
    // anything being written again.
    muted = 0;
    ASSERT_EQ(mixerSetControlDetails(mixer, &mute, 0), MMSYSERR_NOERROR);
    EXPECT_EQ(CardSynthGain(), std::make_pair(1.0f, 1.0f));
    mixerClose(mixer);
}

// A heard level's word as its card means it: how far a side goes, and which side the low word holds.
TEST_F(VirtualCardTest, AHeardLevelPlaysAsItsCardsWordMeans)
{
    struct Case {
        const char* profile;
        const char* path;
        DWORD value;
        std::pair<float, float> heard;
    };
    // Full scale and side order both depend on the card. 0x4000 is about half on the card whose
    // top is 0x7FFF, and 0x80 about half on the one whose top is 0xFF. The same register with only
    // its high word set is heard on the left with MV2 and on the right with Z1.
    const Case cases[] = { { "ARIA", "aria.level.0", 0x7FFF7FFF, { 1.0f, 1.0f } },
        { "ARIA", "aria.level.0", MAKELONG(0x4000, 0), { 0x4000 / 32767.0f, 0.0f } },
        { "MV2", "mmmixer.256", MAKELONG(0, 0xFFFF), { 1.0f, 0.0f } },
        { "Z1", "mmmixer.256", MAKELONG(0, 0xFFFF), { 0.0f, 1.0f } },
        { "AWAVE2", "awp.line.0", MAKELONG(0xFF, 0x80), { 1.0f, 0x80 / 255.0f } },
        { "SB16", "aux0.volume", MAKELONG(0xFFFF, 0x8000), { 1.0f, 0x8000 / 65535.0f } } };
    for (const Case& c : cases) {
        UseCardProfile(CardProfileNamed(c.profile));
        PresetCardRegister(c.path, c.value);
        auto [left, right] = CardWaveGain();
        EXPECT_NEAR(left, c.heard.first, 1e-4) << c.profile << " " << std::hex << c.value;
        EXPECT_NEAR(right, c.heard.second, 1e-4) << c.profile << " " << std::hex << c.value;
    }
}

// The drive's audio comes in on the card's CD input: that input's level scales it, side by side,
// and the wave line leaves it alone.
TEST_F(VirtualCardTest, TheCdInputIsHeardAtItsOwnLevelNotTheWaveLines)
{
    struct Case {
        const char* profile;
        std::string cd;
        std::string wave;
    };
    const Case cases[] = { { "MSWSS", "mixer.2", "mixer.3" }, { "AUDIO-DRIVE", "mixer.6", "mixer.4" },
        { "SB16", "aux1.volume", "aux5.volume" }, { "CSDEMO", "aux0.volume", "driver.level.70" } };
    // Mixer controls have a register for each channel, while the other cards hold both sides in
    // one value with the left in the low word. This hides the difference so that one loop serves
    // all four cards.
    auto preset = [](const std::string& path, WORD left, WORD right) {
        if (path.starts_with("mixer.")) {
            PresetCardRegister(path + ".0", left);
            PresetCardRegister(path + ".1", right);
        } else {
            PresetCardRegister(path, MAKELONG(left, right));
        }
    };
    for (const Case& c : cases) {
        UseCardProfile(CardProfileNamed(c.profile));
        // The wave line goes to half first, while the CD level has never been written and so
        // counts as full. A gain below 1 at this point would mean the two are mixed up.
        preset(c.wave, 0x8000, 0x8000);
        EXPECT_EQ(CardCdGain(), std::make_pair(1.0f, 1.0f)) << c.profile << ": the wave line";
        preset(c.cd, 0x8000, 0x4000);
        auto [left, right] = CardCdGain();
        EXPECT_NEAR(left, 0x8000 / 65535.0, 1e-4) << c.profile;
        EXPECT_NEAR(right, 0x4000 / 65535.0, 1e-4) << c.profile;
    }
    UseCardProfile(CardProfileNamed("MSWSS"));
    PresetCardRegister("mixer.13.0", 1);
    EXPECT_EQ(CardCdGain(), std::make_pair(0.0f, 0.0f)) << "the master mute";
}

TEST_F(VirtualCardTest, TheInstallableDriversCardGivesTheWaveOutputItsDriversIds)
{
    UseCardProfile(CardProfileNamed("CSDEMO"));
    WAVEOUTCAPS caps {};
    ASSERT_EQ(waveOutGetDevCaps(0, &caps, sizeof caps), MMSYSERR_NOERROR);
    EXPECT_EQ(caps.wMid, 0xFFFF);
    EXPECT_EQ(caps.wPid, 0xFFFF);
    // No device is set up anew in between: the card alone decides what the wave output reports,
    // and leaving the first card brings the ordinary numbers back.
    UseCardProfile(CardProfileNamed("MSWSS"));
    ASSERT_EQ(waveOutGetDevCaps(0, &caps, sizeof caps), MMSYSERR_NOERROR);
    EXPECT_EQ(caps.wMid, SoundCapture::DefaultWaveOut().mid);
    EXPECT_EQ(caps.wPid, SoundCapture::DefaultWaveOut().pid);
}

// A mixer tells the second AWP2MIX card from the first by its synthesizer's name, the first MIDI output.
TEST_F(VirtualCardTest, TheSecondAwpCardNamesTheFirstMidiOutput)
{
    MidiOutDeviceSpec first, second;
    first.name = "Synth";
    second.name = "Port";
    m_desktop.Midi().SetDevices({ first, second }, std::nullopt, {});
    // Only the middle card renames output 0. The last one shows that the outputs' own name returns
    // when that card is taken out, and output 1 keeps its name under all three.
    const std::pair<const char*, const char*> cards[] = { { "AWAVE16", "Synth" }, { "AWAVE2", "PCM Synthesizer" },
        { "MSWSS", "Synth" } };
    auto nameOf = [](UINT device) {
        MIDIOUTCAPS caps {};
        EXPECT_EQ(midiOutGetDevCaps(device, &caps, sizeof caps), MMSYSERR_NOERROR);
        std::string name = caps.szPname;
        // For a name of blanks only the search finds nothing, and adding 1 to that result wraps to
        // 0, so the whole text is erased.
        return name.erase(name.find_last_not_of(' ') + 1); // blank-padded as the machine's synthesizer
    };
    for (auto [profile, name] : cards) {
        UseCardProfile(CardProfileNamed(profile));
        EXPECT_EQ(nameOf(0), name) << profile;
        EXPECT_EQ(nameOf(1), "Port") << profile;
    }
}

TEST_F(VirtualCardTest, ExitWindowsIsOnlyRecorded)
{
    // Compared with an earlier count and not with a fixed number, so requests made before this
    // test do not matter. The call returns false and the test goes on, as nothing is really ended.
    int before = ExitWindowsRequests();
    EXPECT_FALSE(ExitWindows(0, 0));
    EXPECT_EQ(ExitWindowsRequests(), before + 1);
}

} // namespace
