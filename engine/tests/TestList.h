#pragma once
// An event list of the tests' own class, as the sequencer derives its lists: made through the engine,
// its blocks given back when it ends, and its Release recorded.

#include "engine/EventList.h"

#include <vector>

class TestList final : public EventList {
public:
    TestList();
    ~TestList() override;

    // Drops the lock through the engine, or answers `m_refusal` when it is set.
    int16_t Release(uint16_t notify) override;

    std::vector<uint16_t> m_releases; // the notify argument of every Release
    int16_t m_refusal = 0;
};
