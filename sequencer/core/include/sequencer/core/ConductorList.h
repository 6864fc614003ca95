#pragma once
// Base of the song's meter and key lists: after a write its Release tells the main window that the
// list changed, when asked to.

#include "sequencer/core/SequencerList.h"

#include "engine/Event.h"

#include <cstdint>

class ConductorList : public SequencerList {
public:
    [[nodiscard]] int16_t Release(uint16_t notify) override;

protected:
    explicit ConductorList(uint32_t changeMask)
        : m_changeMask(changeMask)
    {
    }

    // A new list of the class holding one event, inserted under a write lock and released without a
    // notice; null when memory is short.
    template <class List> [[nodiscard]] static List* CreateHolding(const TimedEvent& event)
    {
        List* list = Create<List>();
        if (list && !InsertOnly(*list, event)) {
            delete list;
            return nullptr;
        }
        return list;
    }

private:
    [[nodiscard]] static bool InsertOnly(ConductorList& list, const TimedEvent& event);

    uint32_t m_changeMask; // CHG_ bit of the notice after a write
};
