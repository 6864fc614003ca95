#pragma once
// What LB_DIR and CB_DIR add to a list: the files of a directory that match a DOS file spec
// ("C:\MUSIC\*.MID", "*.*"), the subdirectories as "[name]" (with "[..]" below the root) and the
// drives as "[-c-]", as the DDL_ attributes ask.

#include "platform/Types.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::controls {

class DirectoryListing {
public:
    // nullopt when the pattern's drive or directory cannot be read.
    [[nodiscard]] static std::optional<std::vector<std::string>> List(LPCSTR spec, UINT attributes);
    // A DOS wildcard match of a name against a pattern, case ignored: '?' is one character, '*' any
    // run, and "*.*" matches every name.
    [[nodiscard]] static bool Matches(std::string_view pattern, std::string_view name);
};

} // namespace platform::controls
