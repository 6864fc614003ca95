#pragma once
// A resource type or name: a number, or a string compared without regard to case.

#include "platform/Types.h"

#include <optional>
#include <string>
#include <string_view>

namespace platform {

struct ResourceId {
    std::optional<WORD> number;
    std::string text;

    [[nodiscard]] static ResourceId Number(WORD value) { return ResourceId { value, {} }; }
    // As the calls take it: MAKEINTRESOURCE(n), "#n" for the number n, or a name. Null and the
    // empty name are refused.
    [[nodiscard]] static std::optional<ResourceId> FromPointer(LPCSTR pointer);

    [[nodiscard]] bool Matches(const ResourceId& other) const;
};

} // namespace platform
