// The application's commands: F6's command closes, and a command that arrives while one is being
// handled is ignored.

#include "PanelFixture.h"
#include "tromvel/MixerApp.h"
#include "tromvel/TromvelIds.h"

using namespace cardmixer;
using namespace cardmixer::testing;

namespace {

// Sends the close command again from inside the close, as a second F6 pressed meanwhile would.
class ReenteringGroup final : public ControlGroup {
public:
    ReenteringGroup(tromvel::MixerApp& app, BOOL& answer)
        : m_app(app)
        , m_answer(answer)
    {
    }
    ~ReenteringGroup() override { m_answer = m_app.OnCommand(CMD_MIXER_TOGGLE); }
    BOOL OnCommand(int, HWND, WORD) override { return 0; }
    void Refresh() override { }
    void SetDefault() override { }

private:
    tromvel::MixerApp& m_app;
    BOOL& m_answer;
};

class MixerAppCommandTest : public PanelFixture { };

TEST_F(MixerAppCommandTest, ASecondCloseCommandWhileTheFirstIsHandledIsIgnored)
{
    platform::testing::UseCardProfile(platform::testing::CardProfileNamed("MSWSS"));
    tromvel::MixerApp app(HINSTANCE {});
    EXPECT_FALSE(app.OnCommand(CMD_MIXER_TOGGLE + 1));
    BOOL nested = -1;
    PanelGroups().Add(new ReenteringGroup(app, nested)); // deleted as the unit closes
    EXPECT_TRUE(app.OnCommand(CMD_MIXER_TOGGLE));
    EXPECT_EQ(nested, 0);
    EXPECT_EQ(PanelGroups().Count(), 0u);
}

} // namespace
