// What a test sees of the virtual card and how it poses it.

#include "card/CardProfiles.h"
#include "card/VirtualCard.h"
#include "mm/CardGain.h"

namespace platform::testing {

using card::VirtualCard;

void UseCardProfile(const card::CardProfile& profile) { VirtualCard::Get().Pose(profile); }
card::CardProfile CardProfileNamed(std::string_view name) { return card::ProfileNamed(name); }
std::vector<std::string> CardProfileNames() { return card::ProfileNames(); }
void RestartCard() { VirtualCard::Restart(); }
// The reference leads into the card's own list, so a test should copy what it still needs before
// it calls ClearCardCalls.
const std::vector<CardCall>& CardCalls() { return VirtualCard::Get().Calls(); }
void ClearCardCalls() { VirtualCard::Get().ClearCalls(); }
// Gives the stored value through Read, where the program's own level queries go through ReadLevel.
DWORD CardRegister(std::string_view path) { return VirtualCard::Get().Read(path); }
// Takes the same Write as a program's set, whereas ExternalCardChange has a path of its own in the
// card.
void PresetCardRegister(std::string_view path, DWORD value) { VirtualCard::Get().Write(path, value); }
void ExternalCardChange(std::string_view path, DWORD value) { VirtualCard::Get().ExternalChange(path, value); }
void SetDriverNoticesPerChange(int on, int off) { VirtualCard::Get().SetDriverNoticesPerChange(on, off); }

// Get is called for its effect alone, so that the card is in place before the gain is worked out
// from it.
std::pair<float, float> CardSynthGain()
{
    VirtualCard::Get();
    return { mm::CardSynthGain(false), mm::CardSynthGain(true) };
}

std::pair<float, float> CardWaveGain()
{
    VirtualCard::Get();
    return { mm::CardWaveGain(false), mm::CardWaveGain(true) };
}

std::pair<float, float> CardCdGain()
{
    VirtualCard::Get();
    return { mm::CardLineGain(mm::CardLine::Cd, false), mm::CardLineGain(mm::CardLine::Cd, true) };
}

} // namespace platform::testing
