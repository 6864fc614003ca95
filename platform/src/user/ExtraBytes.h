#pragma once
// The extra bytes of a window or class, addressed by byte offset as the programs address them. A long
// is kept whole, so a pointer stored there survives; words overlapping a long read and write its halves.

#include "platform/Types.h"

#include <map>

namespace platform {

class ExtraBytes {
public:
    explicit ExtraBytes(int size = 0) : m_size(size < 0 ? 0 : size) { }

    int Size() const { return m_size; }
    bool FitsLong(int offset) const { return offset >= 0 && offset + 4 <= m_size; }
    bool FitsWord(int offset) const { return offset >= 0 && offset + 2 <= m_size; }

    LONG_PTR GetLong(int offset) const;
    LONG_PTR SetLong(int offset, LONG_PTR value); // returns the previous value
    WORD GetWord(int offset) const;
    WORD SetWord(int offset, WORD value);

private:
    int m_size;
    std::map<int, LONG_PTR> m_longs;
    std::map<int, WORD> m_words;
};

} // namespace platform
