#pragma once
// Reads the resource statements of a preprocessed script into a ResourceSet: names and types,
// memory options, string tables, raw data and user-defined types, and hands DIALOG, MENU,
// ACCELERATORS, VERSIONINFO, BITMAP, ICON and CURSOR to their own readers.

#include "ResourceSet.h"
#include "TokenCursor.h"

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace rescomp {

class ResourceScriptParser {
public:
    // Files named by the script are looked for beside the script, then in the include dirs.
    ResourceScriptParser(TokenCursor& cursor, ResourceSet& resources, std::vector<std::filesystem::path> includeDirs);

    [[nodiscard]] bool Parse();

private:
    bool ParseStatement();
    bool ParseName(ResourceName& out, std::string_view what);
    void ParseMemoryOptions(uint16_t& flags);
    bool ParseStringTable();
    bool ParseRawData(std::vector<uint8_t>& data);
    bool ParseFileResource(const ResourceName& name, uint16_t typeNumber, uint16_t flags);
    bool ParseUserResource(CompiledResource& resource);
    bool ReadNamedFile(std::vector<uint8_t>& bytes, std::filesystem::path& path);
    bool Add(CompiledResource resource, const SourceLocation& where);

    TokenCursor& m_cursor;
    ResourceSet& m_resources;
    std::vector<std::filesystem::path> m_includeDirs;
};

} // namespace rescomp
