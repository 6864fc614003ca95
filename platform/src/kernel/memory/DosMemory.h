#pragma once
// Conventional memory: blocks below 1 MB that a protected-mode selector and a real-mode segment
// both reach, so a request built through one is read through the other.

#include "platform/Types.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

namespace platform {

class DosMemory {
public:
    struct Handles {
        WORD selector = 0;
        WORD segment = 0;
    };

    static DosMemory& Instance();

    [[nodiscard]] std::optional<Handles> Allocate(DWORD bytes);
    [[nodiscard]] bool Free(WORD selector);

    // `bytes` bytes at selector:offset or segment:offset, all inside one block; null otherwise.
    [[nodiscard]] uint8_t* AtSelector(WORD selector, WORD offset, size_t bytes);
    [[nodiscard]] uint8_t* AtRealMode(WORD segment, WORD offset, size_t bytes);

private:
    struct Block {
        WORD selector = 0;
        uint32_t paragraphs = 0;
        std::vector<uint8_t> bytes;
    };

    std::mutex m_mutex;
    std::map<WORD, Block> m_bySegment;
};

} // namespace platform
