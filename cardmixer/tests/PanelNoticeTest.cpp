// The panel's answers to the hardware's change notices: a change the program made itself is only
// counted off, any other refreshes every group, and each notice counts only on its card family.

#include "PanelFixture.h"
#include "cardmixer/MixerPanel.h"
#include "platform/Mixer.h"

using namespace cardmixer;
using namespace cardmixer::testing;

namespace {

// Counts the refreshes of the panel.
class CountingGroup final : public ControlGroup {
public:
    // The counter belongs to the fixture, so it can still be read whatever happens to the group,
    // which the panel's list owns.
    explicit CountingGroup(int& refreshes)
        : m_refreshes(refreshes)
    {
    }
    BOOL OnCommand(int, HWND, WORD) override { return 0; }
    void Refresh() override { ++m_refreshes; }
    void SetDefault() override { }

private:
    int& m_refreshes;
};

// Puts one counting group into the shared list, so each refresh of the panel shows as one more
// count. The tests then set the card type or choose a card, and send notices to the panel's
// procedure.
class PanelNoticeTest : public PanelFixture {
protected:
    PanelNoticeTest() { PanelGroups().Add(new CountingGroup(m_refreshes)); }
    ~PanelNoticeTest() override { PanelGroups().Clear(); }
    // The answer and whether the panel was refreshed.
    std::pair<LRESULT, bool> Notice(UINT message)
    {
        const int before = m_refreshes;
        // Calls the procedure directly, so the answer and the refresh are known on return and no
        // message queue is involved.
        const LRESULT answer = MixerPanelDlgProc(m_panel, message, 0, 0);
        return { answer, m_refreshes > before };
    }

    int m_refreshes = 0;
};

TEST_F(PanelNoticeTest, TheMixerInterfacesNoticesOfOwnChangesAreCountedOff)
{
    Choose(platform::testing::CardProfileNamed("MSWSS"), "MSWSS");
    MsMixMgrLibrary* library = CurrentLibraryAs<MsMixMgrLibrary>();
    ASSERT_TRUE(library);
    // Two changes are pending, so two notices are swallowed and bring the count to 0. The third
    // finds nothing to count off and refreshes.
    library->ownChanges = 2;
    EXPECT_EQ(Notice(MM_MIXM_CONTROL_CHANGE), std::make_pair(LRESULT(0), false));
    EXPECT_EQ(Notice(MM_MIXM_CONTROL_CHANGE), std::make_pair(LRESULT(0), false));
    EXPECT_EQ(library->ownChanges, 0);
    EXPECT_EQ(Notice(MM_MIXM_CONTROL_CHANGE), std::make_pair(LRESULT(1), true)) << "another program's change";
    EXPECT_EQ(Notice(UM_DRIVERNOTIFY), std::make_pair(LRESULT(0), false)) << "not this card's notice";
    EXPECT_EQ(Notice(AWPM_SETLEVEL), std::make_pair(LRESULT(0), false));
}

TEST_F(PanelNoticeTest, TheCardDriversNoticesOfOwnChangesAreCountedOff)
{
    // These types keep their count in State, not in a library object, so setting CardType is
    // enough and no card has to be chosen.
    for (int type : { 35, 48 }) {
        CardType = static_cast<int16_t>(type);
        State.driverOwnChanges = 2; // a switch turned off
        EXPECT_EQ(Notice(UM_DRIVERNOTIFY), std::make_pair(LRESULT(0), false)) << type;
        EXPECT_EQ(Notice(UM_DRIVERNOTIFY), std::make_pair(LRESULT(0), false)) << type;
        EXPECT_EQ(Notice(UM_DRIVERNOTIFY), std::make_pair(LRESULT(1), true)) << type;
        EXPECT_EQ(Notice(MM_MIXM_CONTROL_CHANGE), std::make_pair(LRESULT(0), false)) << type;
    }
    // With the count at 0 a notice would refresh on types 35 and 48. Here it does not, so the card
    // type is what rules it out.
    CardType = 25;
    State.driverOwnChanges = 0;
    EXPECT_EQ(Notice(UM_DRIVERNOTIFY), std::make_pair(LRESULT(0), false));
}

// There is no count of own changes here: the very first notice refreshes on types 21 and 42, and
// type 51 ignores all five codes.
TEST_F(PanelNoticeTest, TheVendorMixersPostedCodesRefreshOnItsCardsOnly)
{
    const UINT codes[] = { AWPM_SETLEVEL, AWPM_SETSOURCE, AWPM_MUTE, AWPM_UNMUTE, AWPM_SETSWITCH };
    for (int type : { 21, 42, 51 }) {
        CardType = static_cast<int16_t>(type);
        const bool vendor = type != 51;
        for (UINT code : codes)
            EXPECT_EQ(Notice(code), std::make_pair(LRESULT(vendor ? 1 : 0), vendor)) << type << " " << code;
        EXPECT_EQ(Notice(AWPM_GETLEVEL), std::make_pair(LRESULT(0), false)) << "a question, no notice";
    }
}

} // namespace
