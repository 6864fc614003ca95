/*
 * Deals the numbers 0 to count - 1 into a list of positions at random, each number once. Build
 * empties the list and draws the positions in turn, Get hands one out and draws it first if it is
 * still empty, and both rely on the same draw, which refuses a number held elsewhere.
 */
#include "ShuffleOrder.h"

#include <cstdlib>

namespace {

constexpr int kDrawsPerPosition = 100;
constexpr int32_t kRandRange = 32768;
constexpr int16_t kEmpty = -1;

} // namespace

int RuntimeRand15()
{
    return std::rand() % kRandRange;
}

bool ShuffleOrder::Holds(int16_t value, int except) const
{
    for (int i = 0; i < Size(); ++i) {
        if (i != except && m_items[static_cast<size_t>(i)] == value)
            return true;
    }
    return false;
}

void ShuffleOrder::Draw(int position, RandomSource random)
{
    const int count = Size();
    for (int draw = 0; draw < kDrawsPerPosition; ++draw) {
        // Scales the 15-bit draw to 0 to count - 1: with 10 items, 16384 gives 5 and 32767 gives
        // 9. The product needs 32 bits.
        const auto value = static_cast<int16_t>(static_cast<int32_t>(count) * random() / kRandRange);
        if (!Holds(value, position)) {
            m_items[static_cast<size_t>(position)] = value;
            return;
        }
    }
    // Unlucky draws: every empty position takes the highest value nobody holds yet.
    m_items[static_cast<size_t>(position)] = kEmpty;
    int16_t candidate = static_cast<int16_t>(count - 1);
    for (int i = 0; i < count; ++i) {
        if (m_items[static_cast<size_t>(i)] != kEmpty)
            continue;
        // The candidate only moves down, so with 2, empty, 0, empty the gaps get 3 and then 1.
        while (candidate >= 0 && Holds(candidate, -1))
            --candidate;
        if (candidate < 0)
            return;
        m_items[static_cast<size_t>(i)] = candidate--;
    }
}

void ShuffleOrder::Build(int count, RandomSource random)
{
    m_items.assign(static_cast<size_t>(count > 0 ? count : 0), kEmpty);
    for (int i = 0; i < Size(); ++i)
        Draw(i, random);
}

int16_t ShuffleOrder::Get(int position, RandomSource random)
{
    if (position < 0 || position >= Size())
        return kEmpty;
    if (m_items[static_cast<size_t>(position)] == kEmpty)
        Draw(position, random);
    return m_items[static_cast<size_t>(position)];
}

int ShuffleOrder::PositionOf(int item) const
{
    for (int i = 0; i < Size(); ++i) {
        if (m_items[static_cast<size_t>(i)] == item)
            return i;
    }
    return 0;
}
