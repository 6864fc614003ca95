/*
 * Reads one string or number from the script and appends it, with the number's suffix choosing
 * between two and four bytes.
 */
#include "DataItem.h"

#include <string>

namespace rescomp {

bool ParseDataItem(TokenCursor& cursor, ByteWriter& out, StringEnd stringEnd)
{
    if (cursor.IsString()) {
        std::string text = cursor.Next().text;
        if (stringEnd == StringEnd::Nul && (text.empty() || text.back() != '\0'))
            text.push_back('\0');
        out.Text(text);
        return true;
    }
    const SourceLocation where = cursor.Where();
    NumericValue value;
    if (!cursor.ParseExpression(value))
        return false;
    const auto asSigned = static_cast<int32_t>(value.value);
    if (value.isLong) {
        out.U32(value.value);
        return true;
    }
    // The range spans signed and unsigned words: -1 is stored as 0xFFFF and 65535 likewise, while
    // 65536 is refused.
    if (asSigned < -32768 || asSigned > 65535)
        return cursor.FailAt(
            where, "value " + std::to_string(asSigned) + " does not fit a word; write it with an L suffix");
    out.U16(static_cast<uint16_t>(value.value));
    return true;
}

} // namespace rescomp
