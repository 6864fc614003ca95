/*
 * Compiles the entries between BEGIN and END into accelerator records of five bytes each.
 * ParseEntry reads the key, the command id and the options, and settles a string key only
 * afterwards, because VIRTKEY at the end changes its meaning. ParseAccelerators collects the
 * entries before writing, since only then is it known which one carries the end mark; a script
 * error therefore leaves the output untouched.
 */
#include "AcceleratorParser.h"

#include "TextUtil.h"

#include "platform/Styles.h"

#include <vector>

namespace rescomp {

namespace {

    constexpr uint8_t kLastEntry = 0x80;

    struct AcceleratorOption {
        const char* keyword;
        uint8_t flag;
    };

    // ASCII has no bit of its own: it is accepted as a word and leaves the flags as they are.
    constexpr AcceleratorOption kOptions[] = {
        { "ASCII", 0 },
        { "VIRTKEY", FVIRTKEY },
        { "NOINVERT", FNOINVERT },
        { "SHIFT", FSHIFT },
        { "CONTROL", FCONTROL },
        { "ALT", FALT },
    };

    struct Accelerator {
        uint8_t flags = 0;
        uint16_t key = 0;
        uint16_t command = 0;
    };

    // Only looks, without consuming, so the caller can test the token behind a comma before taking
    // the comma.
    const AcceleratorOption* OptionAt(const TokenCursor& cursor, size_t ahead)
    {
        for (const AcceleratorOption& option : kOptions)
            if (cursor.IsKeyword(option.keyword, ahead))
                return &option;
        return nullptr;
    }

    bool ParseEntry(TokenCursor& cursor, Accelerator& entry)
    {
        const SourceLocation where = cursor.Where();
        std::string keyText;
        bool keyIsString = false;
        if (cursor.IsString()) {
            keyText = cursor.Next().text;
            keyIsString = true;
        } else if (!cursor.ParseWord(entry.key, "key")) {
            return false;
        }
        if (!cursor.ExpectComma() || !cursor.ParseWord(entry.command, "command id"))
            return false;
        // Options may follow with or without commas. A comma is consumed only when an option
        // stands behind it; otherwise the loop ends with the comma still unread.
        while (true) {
            const bool comma = cursor.IsPunct(',');
            const AcceleratorOption* option = OptionAt(cursor, comma ? 1 : 0);
            if (option == nullptr)
                break;
            if (comma)
                (void)cursor.AcceptPunct(',');
            (void)cursor.Next();
            entry.flags = static_cast<uint8_t>(entry.flags | option->flag);
        }
        const bool virtualKey = (entry.flags & FVIRTKEY) != 0;
        if (!virtualKey && (entry.flags & (FSHIFT | FCONTROL)) != 0)
            return cursor.FailAt(where, "SHIFT and CONTROL need VIRTKEY");
        // A numeric key was already stored by ParseWord and needs no translation.
        if (!keyIsString)
            return true;
        if (keyText.size() == 2 && keyText[0] == '^') {
            const char letter = ToUpperAscii(keyText[1]);
            if (letter < 'A' || letter > 'Z')
                return cursor.FailAt(where, "\"^\" must be followed by a letter");
            if (virtualKey)
                return cursor.FailAt(where, "a \"^\" key cannot be a VIRTKEY");
            // "^C" gives 67 - 65 + 1 = 3.
            entry.key = static_cast<uint16_t>(letter - 'A' + 1);
            return true;
        }
        if (keyText.size() != 1)
            return cursor.FailAt(where, "a key string holds one character or ^ and a letter");
        // "a" becomes 0x41 with VIRTKEY and stays 0x61 without. The cast to uint8_t keeps a
        // character above 0x7F from being sign-extended, so 0xE9 is stored as 0x00E9.
        entry.key = static_cast<uint8_t>(virtualKey ? ToUpperAscii(keyText[0]) : keyText[0]);
        return true;
    }

} // namespace

bool ParseAccelerators(TokenCursor& cursor, ByteWriter& out)
{
    if (!cursor.ExpectBegin())
        return false;
    // Remembered so that the error for an empty table points to its start and not behind END.
    const SourceLocation begin = cursor.Where();
    std::vector<Accelerator> entries;
    while (!cursor.AcceptEnd()) {
        if (cursor.AtEnd())
            return cursor.Fail("ACCELERATORS not closed by END");
        Accelerator entry;
        if (!ParseEntry(cursor, entry))
            return false;
        entries.push_back(entry);
    }
    if (entries.empty())
        return cursor.FailAt(begin, "an accelerator table needs at least one entry");
    for (size_t i = 0; i < entries.size(); ++i) {
        const bool last = i + 1 == entries.size();
        out.U8(static_cast<uint8_t>(entries[i].flags | (last ? kLastEntry : 0)));
        out.U16(entries[i].key);
        out.U16(entries[i].command);
    }
    return true;
}

} // namespace rescomp
