#pragma once
// The card table and the card's detection: which of some sixty cards is installed, named in the
// program's settings or guessed from the multimedia devices and the vendor libraries present.

#include "platform/Types.h"

#include <array>
#include <string>

namespace cardmixer {

constexpr int kCardTableRows = 64;
extern const std::array<const char*, kCardTableRows> CardTable;

// −1: no card with mixer functions; else 0 to 60. Kept for the program's run.
extern int16_t CardType;

struct CardFamilies {
    bool aztech = false;
    bool mmMixer = false;
    bool bitPair1525 = false;
    bool installableDriver = false;
    bool msMixMgr = false;
};
extern CardFamilies Families;

[[nodiscard]] bool IsAztechType(int type);
[[nodiscard]] bool IsMmMixerType(int type);
[[nodiscard]] bool IsBitPairType(int type);
[[nodiscard]] bool IsDriverType(int type);
[[nodiscard]] bool IsMsMixMgrType(int type);

// Where the card's id is read and the guess written ([Mixer] "The Card" and "Guess").
class CardSettings {
public:
    virtual ~CardSettings() = default;
    [[nodiscard]] virtual std::string ReadCardId() = 0; // up to 40 characters
    virtual void WriteGuess(const char* rowName) = 0;
};
// TROMVEL.INI through the profile calls.
[[nodiscard]] CardSettings& DefaultCardSettings();

// Sets CardType and the families and answers the panel template's name.
const char* ChooseCard(CardSettings& settings);
[[nodiscard]] int GuessCard();
[[nodiscard]] int GuessCardFromProductIds(WORD auxProductId);

// Forgets the run's card and the guess's remembered flag (tests).
void ResetCardDetection();

} // namespace cardmixer
