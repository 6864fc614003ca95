#pragma once
// The random order of a play list's items for shuffle play, drawn from a 15-bit random source.

#include <cstdint>
#include <vector>

// Answers 0 to 32767, as the C runtime's rand did.
using RandomSource = int (*)();
int RuntimeRand15();

class ShuffleOrder {
public:
    // A new order for `count` items; every call draws again.
    void Build(int count, RandomSource random);
    // The item at a position, -1 outside the order; an empty position is drawn first.
    int16_t Get(int position, RandomSource random);
    // The first position holding the item, 0 when none does.
    int PositionOf(int item) const;
    int Size() const { return static_cast<int>(m_items.size()); }

private:
    bool Holds(int16_t value, int except) const;
    void Draw(int position, RandomSource random);

    std::vector<int16_t> m_items;
};
