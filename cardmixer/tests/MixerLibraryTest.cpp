// The mixer libraries: found by mode, bound all or none, their forwarders when unbound, and the
// mixer interface library's count of the program's own changes.

#include "CardFixture.h"
#include "platform/MessageBox.h"
#include "platform/testing/MessageBoxResponder.h"

using namespace cardmixer;
using namespace cardmixer::testing;
using platform::card::CardProfile;
using platform::card::LibrarySpec;

namespace {

// The tests pose library files with chosen defects and follow a library from being found to being
// released. AttachMixerLibrary makes the library for a card type current and binds its exports.
// CurrentMixerLibrary and CurrentLibraryAs hand out that object, and DeleteMixerLibrary drops it
// together with its load. The current library and the loaded modules are shared state, so the
// tests compare module usage counts to show that each load is given back. The last test covers the
// count of own changes, which opening the mixer resets and setting a control raises.
class MixerLibraryTest : public CardFixture {
protected:
    // Replaces the card's libraries with the given one, or with none, so that nothing else can be
    // found. The rest of the profile, such as its mixers, stays.
    void Pose(std::optional<LibrarySpec> spec)
    {
        CardProfile profile = platform::testing::CardProfileNamed("MSWSS");
        profile.libraries.clear();
        if (spec)
            profile.libraries.push_back(*spec);
        platform::testing::UseCardProfile(profile);
    }
};

// The three arguments pose different failures: a file that is not there, a file that is there but
// does not load, and a library that loads but lacks some exports.
LibrarySpec Manager(bool onDisk, bool loadFails, std::vector<std::string> missing = {})
{
    LibrarySpec spec;
    spec.name = "MSMIXMGR.DLL";
    spec.onDisk = onDisk;
    spec.loadFails = loadFails;
    spec.missingExports = std::move(missing);
    return spec;
}

// Mode 0 finds only a library that is already loaded. Mode 1 is also content with a file on disk
// and does not try to load it. Mode 2 loads the library and keeps the handle.
TEST_F(MixerLibraryTest, FindMatrix)
{
    enum class Place { Loaded, OnDisk, Absent, LoadFails };
    struct Case {
        Place place;
        int mode0, mode1, mode2;
    };
    // A file that fails to load separates the last two modes: mode 1 still answers 1 because the
    // file exists, mode 2 answers 0.
    for (Case c : { Case { Place::Loaded, 1, 1, 1 }, { Place::OnDisk, 0, 1, 1 }, { Place::Absent, 0, 0, 0 }, { Place::LoadFails, 0, 1, 0 } }) {
        // Loaded and OnDisk pose the same file; the LoadLibrary below is what makes the
        // difference.
        Pose(c.place == Place::Absent ? std::nullopt : std::optional(Manager(true, c.place == Place::LoadFails)));
        HINSTANCE other;
        if (c.place == Place::Loaded)
            other = LoadLibrary("MSMIXMGR.DLL");
        int usageBefore = c.place == Place::Loaded ? GetModuleUsage(other) : 0;
        int found[3];
        for (int mode = 0; mode < 3; ++mode) {
            // The object lives for one pass only, so the load made by mode 2 is released as it
            // goes out of scope. Otherwise the usage count and the final module check would be
            // off.
            MsMixMgrLibrary library;
            found[mode] = library.Find(mode);
            EXPECT_EQ(library.Handle().value != 0, mode == 2 && found[mode] == 1);
        }
        EXPECT_EQ(found[0], c.mode0) << int(c.place);
        EXPECT_EQ(found[1], c.mode1) << int(c.place);
        EXPECT_EQ(found[2], c.mode2) << int(c.place);
        if (c.place == Place::Loaded) {
            EXPECT_EQ(GetModuleUsage(other), usageBefore); // loaded again and freed at the end
            FreeLibrary(other);
        }
        // Nothing may stay loaded after a case, or mode 0 would find the library in the next one.
        EXPECT_FALSE(GetModuleHandle("MSMIXMGR.DLL")) << int(c.place);
    }
}

// Binding is all or nothing: with one export missing, attaching answers 0, tells the user once and
// unloads the library.
TEST_F(MixerLibraryTest, OneMissingExportMakesTheWholeLibraryUnusable)
{
    Pose(Manager(true, false, { "mixerSetControlDetails" }));
    std::vector<platform::testing::MessageBoxCall> boxes;
    // Answers the box in place of a user. The responder refers to the local list of boxes, so it
    // is removed right after the call.
    platform::testing::SetMessageBoxResponder([&](const platform::testing::MessageBoxCall& call) {
        boxes.push_back(call);
        return IDOK;
    });
    EXPECT_EQ(AttachMixerLibrary(HWND(), 51), 0);
    platform::testing::SetMessageBoxResponder(nullptr);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Could not load mixer library MSMIXMGR.DLL.  The mixer functions are disabled.");
    EXPECT_EQ(boxes[0].caption, "Mixer");
    EXPECT_EQ(boxes[0].style, UINT(MB_OK));
    EXPECT_FALSE(GetModuleHandle("MSMIXMGR.DLL"));
    // The object stays current, unbound: its forwarders answer without calling.
    auto* library = CurrentLibraryAs<MsMixMgrLibrary>();
    ASSERT_TRUE(library);
    EXPECT_EQ(library->Handle().value, 0);
    // Drops the calls recorded so far, so that the empty list at the end speaks for the forwarders
    // alone.
    platform::testing::ClearCardCalls();
    HMIXER handle;
    MIXERCONTROLDETAILS details {};
    EXPECT_EQ(library->GetNumDevs(), 0);
    EXPECT_EQ(library->Open(&handle, 0, 0, 0, 0), MMRESULT(-1));
    EXPECT_EQ(library->Close(handle), MMRESULT(-1));
    EXPECT_EQ(library->GetControlDetails(handle, &details, 0), MMRESULT(-1));
    EXPECT_EQ(library->SetControlDetails(handle, &details, 0), MMRESULT(-1));
    EXPECT_TRUE(platform::testing::CardCalls().empty());
}

// These objects were never asked to find their library, so none of their functions is bound.
TEST_F(MixerLibraryTest, UnboundVendorForwardersAnswerZero)
{
    MmMixerLibrary mm;
    WORD handle = 7;
    DWORD value = 5;
    EXPECT_EQ(mm.GetNumDevs(), 0);
    EXPECT_EQ(mm.Open(&handle), 0);
    EXPECT_EQ(mm.GetControl(1, 0, 2, &value), 0);
    // The unbound call leaves the caller's variable alone: 5 stays 5.
    EXPECT_EQ(value, 5u);
    AwpMixLibrary awp;
    EXPECT_EQ(awp.MixerExist(), 0);
    EXPECT_EQ(awp.Control(HWND(), AWPM_GETSOURCE, 0, 0), 0);
    AriaLibrary aria;
    EXPECT_EQ(aria.Msg(3, 0, 0), 0u);
    RhsiWavLibrary rhsi;
    EXPECT_EQ(rhsi.GetWodmDevice(), 0);
}

// Attaching must hold exactly one load of the library, and deleting the object must give it back,
// so the module is gone before the next type is tried.
TEST_F(MixerLibraryTest, EveryLibraryBindsItsTableFromItsStandIn)
{
    struct Case {
        int type;
        const char* file;
    };
    for (Case c : { Case { 51, "MSMIXMGR.DLL" }, { 6, "MMMIXER.DLL" }, { 21, "AWP2MIX.DLL" }, { 3, "ARIA.DRV" }, { 46, "RHSIWAV.DRV" }, { 9, "SFX.DRV" } }) {
        CardProfile profile;
        LibrarySpec spec;
        spec.name = c.file;
        profile.libraries = { spec };
        platform::testing::UseCardProfile(profile);
        EXPECT_EQ(AttachMixerLibrary(HWND(), c.type), 1) << c.file;
        ASSERT_TRUE(CurrentMixerLibrary());
        EXPECT_STREQ(CurrentMixerLibrary()->Name(), c.file);
        HINSTANCE handle = CurrentMixerLibrary()->Handle();
        EXPECT_EQ(GetModuleUsage(handle), 1) << c.file;
        DeleteMixerLibrary();
        EXPECT_FALSE(GetModuleHandle(c.file)) << c.file;
    }
    EXPECT_EQ(AttachMixerLibrary(HWND(), 25), 1); // no library needed
    EXPECT_EQ(NewMixerLibrary(2), 0);
}

// The count runs ahead of the notices the driver sends, so it rises whether or not the set
// succeeds, while reading leaves it alone. Here it goes from 9 to 0 on opening, then to 2 after
// one good and one failing set.
TEST_F(MixerLibraryTest, OwnChangesAreCountedBeforeEverySetFailuresIncluded)
{
    CardProfile profile = platform::testing::CardProfileNamed("MSWSS");
    // Adds a control, id 40, whose setting fails, for the second call below.
    profile.mixers[0].controls.push_back({ 40, 1, 0, true });
    platform::testing::UseCardProfile(profile);
    ASSERT_EQ(AttachMixerLibrary(HWND(), 51), 1);
    auto* library = CurrentLibraryAs<MsMixMgrLibrary>();
    HMIXER handle;
    library->ownChanges = 9;
    ASSERT_EQ(library->Open(&handle, 0, 0, 0, 0), MMSYSERR_NOERROR);
    EXPECT_EQ(library->ownChanges, 0);
    DWORD value = 1;
    // Control 13, one channel and no multiple items; 4 is the size in bytes of the DWORD that
    // value holds.
    MIXERCONTROLDETAILS good { kMixerControlDetailsSize, 13, 1, 0, 4, &value };
    MIXERCONTROLDETAILS failing { kMixerControlDetailsSize, 40, 1, 0, 4, &value };
    EXPECT_EQ(library->SetControlDetails(handle, &good, 0), MMSYSERR_NOERROR);
    EXPECT_NE(library->SetControlDetails(handle, &failing, 0), MMSYSERR_NOERROR);
    EXPECT_EQ(library->ownChanges, 2);
    EXPECT_EQ(library->GetControlDetails(handle, &good, 0), MMSYSERR_NOERROR);
    EXPECT_EQ(library->ownChanges, 2);
    library->Close(handle);
}

} // namespace
