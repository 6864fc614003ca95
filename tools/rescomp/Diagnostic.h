#pragma once
// Where a resource script went wrong, reported as "file:line: message".

#include <string>

namespace rescomp {

struct SourceLocation {
    std::string file;
    int line = 0;
};

struct Diagnostic {
    SourceLocation where;
    std::string message;

    [[nodiscard]] std::string Format() const
    {
        if (where.file.empty())
            return message;
        if (where.line <= 0)
            return where.file + ": " + message;
        return where.file + ":" + std::to_string(where.line) + ": " + message;
    }
};

} // namespace rescomp
