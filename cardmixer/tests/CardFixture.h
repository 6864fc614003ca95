#pragma once
// A test desktop with a virtual card posed as a profile, a fresh mixer state, and the card id the
// program's settings name.

#include "cardmixer/CardTable.h"
#include "cardmixer/ChannelFunctions.h"
#include "cardmixer/MixerLibrary.h"
#include "platform/testing/TestDesktop.h"
#include "platform/testing/VirtualCard.h"

#include <gtest/gtest.h>

namespace cardmixer::testing {

class FixedCardSettings final : public CardSettings {
public:
    std::string ReadCardId() override { return id; }
    void WriteGuess(const char* rowName) override
    {
        guess = rowName;
        ++guesses;
    }
    std::string id;
    std::string guess;
    int guesses = 0;
};

class CardFixture : public ::testing::Test {
protected:
    CardFixture()
    {
        ResetCardState();
        ResetCardDetection();
        // A plain synthesizer and wave device, neither with a card's ids.
        m_desktop.Midi().SetDevices({ NoVolumeMidi() }, std::nullopt, {});
        m_desktop.Sound().SetWaveDevices({});
    }
    ~CardFixture() override
    {
        StopMixerNotifications();
        ResetCardState();
    }

    static platform::testing::MidiOutDeviceSpec NoVolumeMidi()
    {
        platform::testing::MidiOutDeviceSpec spec;
        spec.name = "Synth";
        spec.support = 0;
        return spec;
    }

    // Poses the card, names it in the settings and chooses it as the panel would.
    const char* Choose(const platform::card::CardProfile& profile, const char* id)
    {
        platform::testing::UseCardProfile(profile);
        m_settings.id = id;
        const char* name = ChooseCard(m_settings);
        AttachMixerLibrary(HWND(), CardType);
        return name;
    }

    platform::testing::TestDesktop m_desktop;
    FixedCardSettings m_settings;
};

} // namespace cardmixer::testing
