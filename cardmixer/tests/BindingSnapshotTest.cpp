// The channel table each card profile builds: channel, kind, parameter and function family.

#include "CardFixture.h"
#include "ChannelSnapshot.h"
#include "cardmixer/MixerLine.h"

#include <fstream>

using namespace cardmixer;
using namespace cardmixer::testing;

namespace {

class BindingSnapshotTest : public CardFixture {
protected:
    std::string Build(const char* profile, const char* id)
    {
        Choose(platform::testing::CardProfileNamed(profile), id);
        StartMixerNotifications(HWND(), HINSTANCE());
        MixerLine first(MCH_MASTER);
        return Snapshot();
    }
};

struct Row {
    const char* profile;
    const char* id;
    const char* snapshot;
};

TEST_F(BindingSnapshotTest, DumpForReview)
{
    const char* dump = std::getenv("CARD_SNAPSHOT_DUMP");
    if (!dump)
        GTEST_SKIP();
    std::ofstream out(dump);
    for (const std::string& name : platform::testing::CardProfileNames()) {
        ResetCardState();
        ResetCardDetection();
        out << "== " << name << "\n" << Build(name.c_str(), "") << "type " << CardType << "\n";
    }
}

} // namespace
