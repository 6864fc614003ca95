/*
 * Stores longs and words in two sparse maps keyed by byte offset; an offset with nothing stored
 * reads as 0. Writing a long removes the words and longs it overlaps, while writing a word inside
 * a stored long changes that half of it. Reads and writes do not check the offset against the
 * size, which is what FitsLong and FitsWord are for.
 */
#include "user/ExtraBytes.h"

namespace platform {

LONG_PTR ExtraBytes::GetLong(int offset) const
{
    if (auto it = m_longs.find(offset); it != m_longs.end())
        return it->second;
    auto word = [&](int at) -> LONG_PTR {
        auto w = m_words.find(at);
        return w == m_words.end() ? 0 : w->second;
    };
    // The low word comes first and the result is sign-extended: the words 0xFFFE and 0xFFFF give
    // -2.
    return static_cast<LONG_PTR>(static_cast<LONG>(MAKELONG(static_cast<WORD>(word(offset)), static_cast<WORD>(word(offset + 2)))));
}

LONG_PTR ExtraBytes::SetLong(int offset, LONG_PTR value)
{
    LONG_PTR previous = GetLong(offset);
    m_words.erase(offset);
    m_words.erase(offset + 2);
    m_longs.erase(offset - 2);
    m_longs.erase(offset + 2);
    m_longs[offset] = value;
    return previous;
}

WORD ExtraBytes::GetWord(int offset) const
{
    if (auto it = m_longs.find(offset); it != m_longs.end())
        return LOWORD(static_cast<uint64_t>(it->second));
    // A long stored two bytes earlier covers this word with its upper half: the word at 6 belongs
    // to the long at 4.
    if (auto it = m_longs.find(offset - 2); it != m_longs.end())
        return HIWORD(static_cast<uint64_t>(it->second));
    auto it = m_words.find(offset);
    return it == m_words.end() ? 0 : it->second;
}

WORD ExtraBytes::SetWord(int offset, WORD value)
{
    WORD previous = GetWord(offset);
    if (auto it = m_longs.find(offset); it != m_longs.end()) {
        it->second = static_cast<LONG>(MAKELONG(value, HIWORD(static_cast<uint64_t>(it->second))));
        return previous;
    }
    if (auto it = m_longs.find(offset - 2); it != m_longs.end()) {
        it->second = static_cast<LONG>(MAKELONG(LOWORD(static_cast<uint64_t>(it->second)), value));
        return previous;
    }
    m_words[offset] = value;
    return previous;
}

} // namespace platform
