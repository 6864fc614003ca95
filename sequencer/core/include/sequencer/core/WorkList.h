#pragma once
// A scratch event list, such as a copied range or the second list of the record buffer: its Release
// only drops the lock and tells nobody.

#include "sequencer/core/SequencerList.h"

class WorkList : public SequencerList {
public:
    [[nodiscard]] int16_t Release(uint16_t notify) override;

private:
    friend class SequencerList;
    WorkList() = default;
};
