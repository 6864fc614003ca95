#pragma once
// The desktop's accelerator tables by handle.

#include "platform/Menus.h"

#include <map>
#include <vector>

namespace platform {

class AcceleratorTable {
public:
    [[nodiscard]] HACCEL Add(std::vector<ACCEL> entries);
    [[nodiscard]] const std::vector<ACCEL>* Find(HACCEL table) const;
    bool Remove(HACCEL table);

private:
    std::map<WORD, std::vector<ACCEL>> m_tables;
};

} // namespace platform
