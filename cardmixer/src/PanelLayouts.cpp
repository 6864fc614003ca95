// The panel's layouts: which groups bind which controls to which channels, by card type.

#include "cardmixer/CardTable.h"
#include "cardmixer/ChannelFunctions.h"
#include "cardmixer/LevelGroups.h"
#include "cardmixer/MixerPanel.h"
#include "cardmixer/SwitchGroups.h"

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <memory>

namespace cardmixer {

namespace {

constexpr BYTE kNoState = 0;
constexpr BYTE kOnState = 1;
// Used by the layouts whose master is a single slider with a shared mute; the other master groups
// take kLevelDefault.
constexpr int16_t kMonoMasterDefault = 99;

bool AnyOf(int type, std::initializer_list<int> types) { return std::find(types.begin(), types.end(), type) != types.end(); }

// PanelGroups takes the new group, and the returned pointer is usable until that list is cleared.
// Arguments are copied, so a reference has to be wrapped in std::ref, and numbers need the exact
// type the constructor expects, as in int16_t(25).
template <class G, class... Args> G* Add(Args... args)
{
    G* group = new G(args...);
    PanelGroups().Add(group);
    return group;
}

// A mute button and the level group of the same channel share one MuteLine, which the level
// group owns; the mute group is refreshed after an unmute.
template <class Level, class... Args> void SharedMute(HWND panel, BYTE channel, int muteId, Args... levelArgs)
{
    // Created first because both groups refer to it. Moving the unique_ptr later hands over
    // ownership but leaves the object at its address, so the mute group's reference stays good.
    auto line = std::make_unique<MuteLine>(channel);
    // Must be set while this function still holds the line; after the move below the local pointer
    // is empty.
    line->attached = Add<MuteGroup>(panel, muteId, std::ref(*line), LPCSTR(), LPCSTR(), kNoState);
    Add<Level>(panel, levelArgs...)->UseMuteLine(std::move(line));
}

// Empty because the dialog procedure sends IDC_POWER to the base class before the groups see it;
// the button group still needs something to call.
void PowerFunction() { }

void AddLineSwitches(LineSelectGroup* group, HWND panel, std::initializer_list<std::pair<int, BYTE>> switches)
{
    for (auto [id, channel] : switches)
        group->AddLineSwitch(panel, id, nullptr, nullptr, channel);
}

// Picks one layout for the card type. No type stands in two of the lists, so their order does not
// affect the choice.
void BuildLayout(HWND panel, int type)
{
    if (AnyOf(type, { 26, 27, 35, 40 })) {
        // The master and pan sliders work on the wave channel on these cards, and the mute button
        // shares that line.
        SharedMute<VolumePanGroup>(panel, MCH_WAVE, IDC_MUTE, IDC_MASTER, IDC_PAN, MCH_WAVE);
    } else if (AnyOf(type, { 17, 24, 28, 29, 38, 41, 47, 49, 50 })) {
        SharedMute<LevelGroup>(panel, MCH_MASTER, IDC_MUTE, IDC_MASTER, MCH_MASTER, kMonoMasterDefault);
    } else if (AnyOf(type, { 48, 51, 52, 53, 54, 55, 57 })) {
        // Mute is a channel of its own here, so it needs no shared MuteLine, and moving the volume
        // does not end the mute.
        Add<SwitchGroup>(panel, IDC_MUTE, MCH_MUTE, LPCSTR(), LPCSTR(), kNoState);
        Add<VolumePanGroup>(panel, IDC_MASTER, IDC_PAN, MCH_MASTER);
    } else if (type == 36 || type == 58) {
        if (type == 36)
            Add<VolumePanGroup>(panel, IDC_MASTER, IDC_PAN, MCH_MASTER);
        else
            Add<LevelGroup>(panel, IDC_MASTER, MCH_MASTER, kLevelDefault);
        // Kept in State so that channel functions can reach the group; ClearGroups resets the
        // pointer before the group goes.
        State.phoneGroup = Add<SwitchGroup>(panel, IDC_PHONE, MCH_PHONE, LPCSTR(), LPCSTR(), kNoState);
        State.recordGainLevelGroup = Add<LevelGroup>(panel, IDC_RECGAIN_LEFT, MCH_RECGAIN, kLevelDefault);
    } else if (type == 46) {
        Add<ButtonGroup>(panel, IDC_POWER, &PowerFunction, LPCSTR());
        Add<LevelGroup>(panel, IDC_WAVE_LEFT, MCH_WAVE, kLevelDefault);
        // The first argument matches the number of switches added to the group, here and in the
        // other calls.
        AddLineSwitches(Add<LineSelectGroup>(4, 1), panel,
            { { IDC_INPUT1, MCH_SRC_LINE }, { IDC_INPUT2, MCH_SRC_MIC }, { IDC_INPUT3, MCH_SRC_MIX }, { IDC_INPUT4, MCH_SRC_AUX } });
        AddLineSwitches(Add<LineSelectGroup>(4, 1), panel,
            { { IDC_OUT1, MCH_SYNTH }, { IDC_OUT2, MCH_CD }, { IDC_OUT3, MCH_SYNTH2 }, { IDC_OUT4, MCH_LINE } });
    } else if (type == 32) {
        Add<ButtonGroup>(panel, IDC_POWER, &PowerFunction, LPCSTR());
        // This switch sets the flag that the four stereo groups below share: record gain,
        // microphone, line and wave.
        Add<CallbackSwitchGroup>(panel, IDC_LOCK, &SetLock, LPCSTR(), LPCSTR(), kOnState);
        Add<ButtonGroup>(panel, IDC_DEFAULT, &SetPanelDefaults, LPCSTR());
        // Remembered because choosing another record source can change the gain, and the channel
        // functions then refresh this group.
        State.recordGainStereoGroup
            = Add<StereoLevelGroup>(panel, IDC_RECGAIN_LEFT, IDC_RECGAIN_RIGHT, MCH_RECGAIN, int16_t(25));
        AddLineSwitches(Add<LineSelectGroup>(5, 0), panel,
            { { IDC_INPUT1, MCH_SRC_MICBOOST }, { IDC_INPUT2, MCH_SRC_LINE }, { IDC_INPUT3, MCH_SRC_AUX },
                { IDC_INPUT4, MCH_SRC_MIX }, { IDC_INPUT5, MCH_SRC_MIC } });
        Add<LevelGroup>(panel, IDC_MONITOR, MCH_MONITOR, int16_t(0));
        SharedMute<StereoLevelGroup>(panel, MCH_MIC, IDC_MIC_MUTE, IDC_MIC_LEFT, IDC_MIC_RIGHT, MCH_MIC, int16_t(0));
        SharedMute<StereoLevelGroup>(panel, MCH_LINE, IDC_LINE_MUTE, IDC_LINE_LEFT, IDC_LINE_RIGHT, MCH_LINE, int16_t(75));
        SharedMute<StereoLevelGroup>(panel, MCH_WAVE, IDC_WAVE_MUTE, IDC_WAVE_LEFT, IDC_WAVE_RIGHT, MCH_WAVE, int16_t(95));
    } else {
        // Also serves every card type not named above, so a new type gets volume, pan and mute on
        // the master channel.
        SharedMute<VolumePanGroup>(panel, MCH_MASTER, IDC_MUTE, IDC_MASTER, IDC_PAN, MCH_MASTER);
    }
}

} // namespace

void BuildMixerPanel(HWND panel)
{
    BuildLayout(panel, CardType);
    // One refresh after all groups exist makes the controls show the hardware's present state
    // instead of their defaults.
    PanelGroups().Refresh();
}

} // namespace cardmixer
