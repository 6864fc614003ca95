#pragma once
// The desktop's record of help-engine calls.

#include "platform/Help.h"

namespace platform {

class HelpLog {
public:
    void Record(WinHelpCall call) { m_calls.push_back(std::move(call)); }
    [[nodiscard]] const std::vector<WinHelpCall>& Calls() const { return m_calls; }

private:
    std::vector<WinHelpCall> m_calls;
};

} // namespace platform
