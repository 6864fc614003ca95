/*
 * Turns the body of a VERSIONINFO statement into nested binary blocks in one pass over the tokens.
 * ParseVersionInfo collects the fixed statements first, since their values precede the children in
 * the output, then writes the root block and hands over to ParseChildren, which recurses for BLOCK
 * and calls ParseValue for VALUE. A block's length is known only after its content is written, so
 * BeginBlock leaves a zero there and EndBlock patches it at the offset BeginBlock returned. A
 * false return stops the whole parse and leaves partial bytes in the writer.
 */
#include "VersionInfoParser.h"

#include "DataItem.h"

#include "platform/Styles.h"

#include <string>
#include <vector>

namespace rescomp {

namespace {

    // Bounds the recursion of ParseChildren. The root's children are at depth 0, so BLOCKs may
    // nest eight deep below the root and a ninth level fails.
    constexpr int kMaxDepth = 8;
    constexpr uint32_t kMaxBlockBytes = 0xFFFF; // lengths are words

    struct FixedInfo {
        uint32_t fileVersionMS = 0;
        uint32_t fileVersionLS = 0;
        uint32_t productVersionMS = 0;
        uint32_t productVersionLS = 0;
        uint32_t fileFlagsMask = 0;
        uint32_t fileFlags = 0;
        uint32_t fileOS = 0;
        uint32_t fileType = 0;
        uint32_t fileSubtype = 0;
    };

    // FILEVERSION 1,16,0,0: up to four words, the missing ones 0.
    bool ParseVersionNumbers(TokenCursor& cursor, uint32_t& ms, uint32_t& ls)
    {
        // Starts at zero so that "1,16" gives ms 0x00010010 and ls 0.
        uint16_t parts[4] = {};
        for (size_t i = 0; i < 4; ++i) {
            // Only a comma continues the list. A comma after the fourth number is left unread and
            // then fails as a missing BEGIN.
            if (i > 0 && !cursor.AcceptPunct(','))
                break;
            if (!cursor.ParseWord(parts[i], "version number"))
                return false;
        }
        ms = (static_cast<uint32_t>(parts[0]) << 16) | parts[1];
        ls = (static_cast<uint32_t>(parts[2]) << 16) | parts[3];
        return true;
    }

    // Takes the statements in any order and stops, without consuming it, at the first token that
    // is none of them. A repeated statement overwrites the earlier value and an omitted one stays
    // 0.
    bool ParseFixedInfo(TokenCursor& cursor, FixedInfo& info)
    {
        struct DwordStatement {
            const char* keyword;
            uint32_t* target;
        };
        const DwordStatement dwords[] = {
            { "FILEFLAGSMASK", &info.fileFlagsMask },
            { "FILEFLAGS", &info.fileFlags },
            { "FILEOS", &info.fileOS },
            { "FILETYPE", &info.fileType },
            { "FILESUBTYPE", &info.fileSubtype },
        };
        while (true) {
            if (cursor.AcceptKeyword("FILEVERSION")) {
                if (!ParseVersionNumbers(cursor, info.fileVersionMS, info.fileVersionLS))
                    return false;
                continue;
            }
            if (cursor.AcceptKeyword("PRODUCTVERSION")) {
                if (!ParseVersionNumbers(cursor, info.productVersionMS, info.productVersionLS))
                    return false;
                continue;
            }
            bool found = false;
            for (const DwordStatement& statement : dwords) {
                if (cursor.AcceptKeyword(statement.keyword)) {
                    if (!cursor.ParseDword(*statement.target))
                        return false;
                    found = true;
                    break;
                }
            }
            if (!found)
                return true;
        }
    }

    // Writes a block header and key; returns the header's offset for the length patch.
    size_t BeginBlock(ByteWriter& out, std::string_view key, uint16_t valueLength)
    {
        // Aligning before start is taken keeps this padding out of the previous sibling's length,
        // which is already patched, while the parent's length still covers it.
        out.AlignTo4();
        const size_t start = out.Size();
        out.U16(0);
        out.U16(valueLength);
        out.CString(key);
        out.AlignTo4();
        return start;
    }

    // Measures from start to the current end, so it must run before anything else, padding
    // included, is appended. The limit is tested before the cast, which would turn 65536 into 0.
    bool EndBlock(TokenCursor& cursor, ByteWriter& out, size_t start)
    {
        const size_t length = out.Size() - start;
        if (length > kMaxBlockBytes)
            return cursor.Fail("version block longer than 65535 bytes");
        out.PatchU16(start, static_cast<uint16_t>(length));
        return true;
    }

    // VALUE "key" [, item]...
    bool ParseValue(TokenCursor& cursor, ByteWriter& out)
    {
        std::string key;
        if (!cursor.ParseString(key, "the value's key"))
            return false;
        // The items go to a writer of their own because the header, written first, needs their
        // byte count. A VALUE without items gives length 0.
        ByteWriter value;
        while (cursor.AcceptPunct(','))
            if (!ParseDataItem(cursor, value, StringEnd::Nul))
                return false;
        if (value.Size() > kMaxBlockBytes)
            return cursor.Fail("version value longer than 65535 bytes");
        const size_t start = BeginBlock(out, key, static_cast<uint16_t>(value.Size()));
        out.Bytes(value.Data());
        return EndBlock(cursor, out, start);
    }

    bool ParseChildren(TokenCursor& cursor, ByteWriter& out, int depth)
    {
        if (!cursor.ExpectBegin())
            return false;
        while (!cursor.AcceptEnd()) {
            // Without this test, input that ends early would be reported as a wrong keyword.
            if (cursor.AtEnd())
                return cursor.Fail("version block not closed by END");
            if (cursor.AcceptKeyword("VALUE")) {
                if (!ParseValue(cursor, out))
                    return false;
                continue;
            }
            if (!cursor.AcceptKeyword("BLOCK"))
                return cursor.Fail("expected BLOCK, VALUE or END");
            if (depth >= kMaxDepth)
                return cursor.Fail("version blocks nested too deeply");
            std::string key;
            if (!cursor.ParseString(key, "the block's key"))
                return false;
            // A BLOCK has only children, so its value length is 0.
            const size_t start = BeginBlock(out, key, 0);
            if (!ParseChildren(cursor, out, depth + 1) || !EndBlock(cursor, out, start))
                return false;
        }
        return true;
    }

} // namespace

bool ParseVersionInfo(TokenCursor& cursor, ByteWriter& out)
{
    FixedInfo info;
    if (!ParseFixedInfo(cursor, info))
        return false;
    // Thirteen dwords in the order of VS_FIXEDFILEINFO, 52 bytes. The root header and key take 4 +
    // 16 = 20 bytes, so this value needs no padding before it.
    const uint32_t fixed[] = {
        static_cast<uint32_t>(VS_FFI_SIGNATURE), static_cast<uint32_t>(VS_FFI_STRUCVERSION), info.fileVersionMS,
        info.fileVersionLS, info.productVersionMS, info.productVersionLS, info.fileFlagsMask, info.fileFlags,
        info.fileOS, info.fileType, info.fileSubtype,
        0, // file date, high
        0, // file date, low
    };
    const size_t start = BeginBlock(out, "VS_VERSION_INFO", static_cast<uint16_t>(sizeof(fixed)));
    for (uint32_t word : fixed)
        out.U32(word);
    return ParseChildren(cursor, out, 0) && EndBlock(cursor, out, start);
}

} // namespace rescomp
