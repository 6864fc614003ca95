/*
 * Drives a TokenCursor statement by statement and stores what it reads in a ResourceSet. A
 * statement is STRINGTABLE or a name, a type and memory options, and the type keyword picks the
 * reader for what follows: a structured parser, an image file, or raw bytes. Methods return false
 * on failure and leave the message in the cursor, so callers just pass the false upward. The first
 * failure ends the parse, and resources added before it stay in the set.
 */
#include "ResourceScriptParser.h"

#include "AcceleratorParser.h"
#include "ByteWriter.h"
#include "DataItem.h"
#include "DialogParser.h"
#include "FileBytes.h"
#include "ImageResources.h"
#include "MenuParser.h"
#include "VersionInfoParser.h"

#include "platform/Resources.h"

namespace rescomp {

namespace {

    // The clear bits are removed first and the set bits added afterwards. From the default 0x1030,
    // FIXED clears 0x1010 and leaves 0x0020, while PRELOAD gives 0x1070.
    struct MemoryOption {
        const char* keyword;
        uint16_t set;
        uint16_t clear;
    };

    // A discardable segment must be moveable, so DISCARDABLE brings MOVEABLE with it.
    constexpr MemoryOption kMemoryOptions[] = {
        { "PRELOAD", kMemPreload, 0 },
        { "LOADONCALL", 0, kMemPreload },
        { "MOVEABLE", kMemMoveable, 0 },
        { "FIXED", 0, kMemMoveable | kMemDiscardable },
        { "PURE", kMemPure, 0 },
        { "IMPURE", 0, kMemPure },
        { "DISCARDABLE", kMemDiscardable | kMemMoveable, 0 },
    };

    using StructuredReader = bool (*)(TokenCursor&, ByteWriter&);

    // The reader starts just after the memory options and writes into an empty ByteWriter. Its
    // bytes become the resource's data only if it returns true.
    struct StructuredType {
        const char* keyword;
        uint16_t type;
        StructuredReader read;
    };

    const StructuredType kStructuredTypes[] = {
        { "DIALOG", RT_DIALOG.id, &ParseDialog },
        { "MENU", RT_MENU.id, &ParseMenu },
        { "ACCELERATORS", RT_ACCELERATOR.id, &ParseAccelerators },
        { "VERSIONINFO", RT_VERSION.id, &ParseVersionInfo },
    };

    struct FileType {
        const char* keyword;
        uint16_t type;
    };

    // ICON and CURSOR carry the group type, because such a file adds a group resource and its
    // single images, not one resource of the keyword's own type.
    constexpr FileType kFileTypes[] = {
        { "BITMAP", RT_BITMAP.id },
        { "ICON", RT_GROUP_ICON.id },
        { "CURSOR", RT_GROUP_CURSOR.id },
    };

} // namespace

ResourceScriptParser::ResourceScriptParser(
    TokenCursor& cursor, ResourceSet& resources, std::vector<std::filesystem::path> includeDirs)
    : m_cursor(cursor)
    , m_resources(resources)
    , m_includeDirs(std::move(includeDirs))
{
}

// The loop ends because a statement that succeeds has consumed at least its first token.
bool ResourceScriptParser::Parse()
{
    while (!m_cursor.AtEnd())
        if (!ParseStatement())
            return false;
    return true;
}

bool ResourceScriptParser::ParseStatement()
{
    // Tested before the name because a string table has none. An unquoted STRINGTABLE therefore
    // cannot serve as a resource name.
    if (m_cursor.AcceptKeyword("STRINGTABLE"))
        return ParseStringTable();

    // Taken before the name is consumed, so that a duplicate or a zero type is reported at the
    // start of the statement.
    const SourceLocation where = m_cursor.Where();
    CompiledResource resource;
    if (!ParseName(resource.name, "a resource name"))
        return false;
    // Checked here so that the message can name the resource. ParseName would only report that a
    // type is missing.
    if (m_cursor.AtEnd())
        return m_cursor.Fail("expected a resource type after the name " + resource.name.Describe());

    for (const StructuredType& structured : kStructuredTypes) {
        if (!m_cursor.AcceptKeyword(structured.keyword))
            continue;
        resource.type = ResourceName::Number(structured.type);
        ParseMemoryOptions(resource.memoryFlags);
        ByteWriter data;
        if (!structured.read(m_cursor, data))
            return false;
        resource.data = data.Take();
        return Add(std::move(resource), where);
    }
    // The file readers add their resources to the set themselves, so this branch returns without
    // calling Add.
    for (const FileType& fileType : kFileTypes) {
        if (!m_cursor.AcceptKeyword(fileType.keyword))
            continue;
        ParseMemoryOptions(resource.memoryFlags);
        return ParseFileResource(resource.name, fileType.type, resource.memoryFlags);
    }
    // A name that matches no keyword becomes a user-defined text type. A numeric type is also read
    // here, and its data is taken as raw bytes whatever the number is.
    if (m_cursor.AcceptKeyword("RCDATA"))
        resource.type = ResourceName::Number(RT_RCDATA.id);
    else if (!ParseName(resource.type, "a resource type"))
        return false;
    // A text type holds no number, and an empty optional does not equal 0, so only a numeric zero
    // is refused.
    if (resource.type.number == 0)
        return m_cursor.FailAt(where, "resource type 0 is not allowed");
    ParseMemoryOptions(resource.memoryFlags);
    if (!ParseUserResource(resource))
        return false;
    return Add(std::move(resource), where);
}

// An identifier or a quoted string gives a text name, folded to upper case; anything else must be
// an expression that fits 16 bits. The parameter what only words the error messages.
bool ResourceScriptParser::ParseName(ResourceName& out, std::string_view what)
{
    const Token* token = m_cursor.Peek();
    if (token == nullptr)
        return m_cursor.Fail("expected " + std::string(what) + " but found end of input");
    if (token->kind == TokenKind::Identifier || token->kind == TokenKind::String) {
        // Only a quoted "" can get here, since an identifier has at least one character.
        if (token->text.empty())
            return m_cursor.Fail(std::string(what) + " may not be empty");
        out = ResourceName::Text(m_cursor.Next().text);
        return true;
    }
    // A number, or an expression such as a header's (IDD_BASE + 1).
    if (token->kind == TokenKind::Punct && !m_cursor.IsExpressionStart())
        return m_cursor.Fail("expected " + std::string(what) + " but found '" + token->text + "'");
    uint16_t number = 0;
    if (!m_cursor.ParseWord(number, what))
        return false;
    out = ResourceName::Number(number);
    return true;
}

void ResourceScriptParser::ParseMemoryOptions(uint16_t& flags)
{
    // One pass over the table can miss an option that stands earlier in it than the one just
    // taken. In "FIXED PRELOAD" the first pass takes FIXED and the second PRELOAD. Options apply
    // in the order written, so the later of two opposites wins.
    for (bool found = true; found;) {
        found = false;
        for (const MemoryOption& option : kMemoryOptions) {
            if (m_cursor.AcceptKeyword(option.keyword)) {
                flags = static_cast<uint16_t>((flags & ~option.clear) | option.set);
                found = true;
            }
        }
    }
}

bool ResourceScriptParser::ParseStringTable()
{
    // A string block takes these flags only when this table creates it; see
    // ResourceSet::AddString.
    uint16_t flags = kDefaultMemoryFlags;
    ParseMemoryOptions(flags);
    if (!m_cursor.ExpectBegin())
        return false;
    while (!m_cursor.AcceptEnd()) {
        // AcceptEnd is false at the end of input too, so this test tells an unclosed table from a
        // bad string id.
        if (m_cursor.AtEnd())
            return m_cursor.Fail("STRINGTABLE not closed by END");
        const SourceLocation where = m_cursor.Where();
        uint16_t id = 0;
        std::string text;
        if (!m_cursor.ParseWord(id, "string id"))
            return false;
        (void)m_cursor.AcceptPunct(',');
        if (!m_cursor.ParseString(text, "the string"))
            return false;
        std::string error;
        if (!m_resources.AddString(id, std::move(text), flags, error))
            return m_cursor.FailAt(where, error);
    }
    return true;
}

// Items are separated by commas, and a comma before END is allowed. An empty block gives zero
// bytes. The caller's vector is replaced only once the block has closed.
bool ResourceScriptParser::ParseRawData(std::vector<uint8_t>& data)
{
    ByteWriter out;
    if (!m_cursor.ExpectBegin())
        return false;
    while (!m_cursor.AcceptEnd()) {
        if (m_cursor.AtEnd())
            return m_cursor.Fail("data not closed by END");
        if (!ParseDataItem(m_cursor, out, StringEnd::AsWritten))
            return false;
        // END and '}' are only looked at here; the loop condition consumes them.
        if (!m_cursor.AcceptPunct(',') && !m_cursor.IsKeyword("END") && !m_cursor.IsPunct('}'))
            return m_cursor.Fail("expected ',' or END in the data");
    }
    data = out.Take();
    return true;
}

// A quoted string here is a file name, and the file's bytes become the data unchanged. Otherwise a
// BEGIN block must follow.
bool ResourceScriptParser::ParseUserResource(CompiledResource& resource)
{
    if (!m_cursor.IsString())
        return ParseRawData(resource.data);
    std::filesystem::path path;
    return ReadNamedFile(resource.data, path);
}

bool ResourceScriptParser::ReadNamedFile(std::vector<uint8_t>& bytes, std::filesystem::path& path)
{
    std::string name;
    const SourceLocation where = m_cursor.Where();
    if (!m_cursor.ParseString(name, "a file name"))
        return false;
    // The first candidate is relative to the file recorded in the token, which need not be the
    // main script. An absolute name replaces the directory in each join, so it is found whatever
    // the include dirs are.
    std::vector<std::filesystem::path> candidates { std::filesystem::path(where.file).parent_path() / name };
    for (const std::filesystem::path& dir : m_includeDirs)
        candidates.push_back(dir / name);
    for (const std::filesystem::path& candidate : candidates) {
        std::error_code error;
        // The error_code overload returns false instead of throwing, so a path that cannot be
        // examined counts as absent and the search goes on.
        if (!std::filesystem::exists(candidate, error))
            continue;
        std::optional<std::vector<uint8_t>> read = ReadFileBytes(candidate);
        // The first existing candidate decides. If it cannot be read, the search stops rather than
        // picking up a file of the same name further on.
        if (!read)
            return m_cursor.FailAt(where, "cannot read \"" + candidate.string() + "\"");
        bytes = std::move(*read);
        path = candidate;
        return true;
    }
    return m_cursor.FailAt(where, "cannot find file \"" + name + "\"");
}

bool ResourceScriptParser::ParseFileResource(const ResourceName& name, uint16_t typeNumber, uint16_t flags)
{
    // The cursor is at the file name now, so errors in the image and duplicate names are reported
    // there.
    const SourceLocation where = m_cursor.Where();
    std::vector<uint8_t> bytes;
    std::filesystem::path path;
    if (!ReadNamedFile(bytes, path))
        return false;
    std::string error;
    if (typeNumber == RT_BITMAP.id) {
        CompiledResource bitmap { ResourceName::Number(RT_BITMAP.id), name, flags, {} };
        if (!ImageResources::BitmapFromFile(bytes, bitmap.data, error))
            return m_cursor.FailAt(where, path.string() + ": " + error);
        return Add(std::move(bitmap), where);
    }
    const bool isCursor = typeNumber == RT_GROUP_CURSOR.id;
    // The set is passed along because a group adds several resources, whose image numbers depend
    // on what the set already holds.
    if (!ImageResources::AddGroupFromFile(bytes, isCursor, name, flags, m_resources, error))
        return m_cursor.FailAt(where, path.string() + ": " + error);
    return true;
}

// Turns the set's plain error text into a diagnostic with a location.
bool ResourceScriptParser::Add(CompiledResource resource, const SourceLocation& where)
{
    std::string error;
    if (!m_resources.Add(std::move(resource), error))
        return m_cursor.FailAt(where, error);
    return true;
}

} // namespace rescomp
