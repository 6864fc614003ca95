// The mixer panel of every template in the running program, photographed.

#include "TromvelFixture.h"

using namespace tromvel::testing;

namespace {

// Runs the program once for each template in the table and checks the frame's caption, photographs
// the panel and closes the frame before the next card is posed.
class TromvelPanelTest : public TromvelFixture { };

struct TemplateCase {
    const char* profile;
    const char* cardId;
    const char* caption;
    const char* screenshot;
};

TEST_F(TromvelPanelTest, EachTemplateShowsItsPanelInTheFrame)
{
    // One profile can serve more than one card id: ITEMS runs as PACKBELL and again as CONCERTO,
    // with different captions.
    const TemplateCase cases[] = {
        { "MSWSS", "MSWSS", "Trv", "tromvel-stereo.png" },
        { "ITEMS", "PACKBELL", "   Tromvel", "tromvel-mono.png" },
        { "ITEMS", "CONCERTO", "Trv", "tromvel-concerto.png" },
        { "ROCKWELL", "ROCKWELL", "Tromvel", "tromvel-rockwell.png" },
    };
    for (const TemplateCase& c : cases) {
        SCOPED_TRACE(c.cardId);
        Pose(c.profile, c.cardId);
        HWND frame = Start();
        // Boxes are reported before the frame is asserted, so a start that was refused leaves its
        // message text in the failure.
        for (const auto& box : m_desktop.MessageBoxes())
            ADD_FAILURE() << box.text;
        ASSERT_TRUE(frame);
        char caption[32] = "";
        GetWindowText(frame, caption, sizeof caption);
        EXPECT_STREQ(caption, c.caption);
        HWND panel = PanelOf(frame);
        ASSERT_TRUE(panel);
        m_desktop.RunUntilIdle();
        Photograph(c.screenshot);
        Close(frame);
        EXPECT_FALSE(Running());
    }
}

} // namespace
