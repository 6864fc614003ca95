#pragma once
// Turns a resource script into tokens: follows #include, keeps #define macros (object-like only),
// honours #if/#ifdef/#ifndef/#elif/#else/#endif and #undef, and replaces macro names by their
// values. The named constants of the platform (WS_POPUP, VK_F1, ...) are predefined macros.
//
// An included file ending in .h or .hpp is a header: only its directives count, so C and C++
// headers shared with the code can be included; an include a header names that cannot be found
// is skipped. Any other included file is more script.

#include "Diagnostic.h"
#include "Token.h"

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace rescomp {

class Preprocessor {
public:
    explicit Preprocessor(std::vector<std::filesystem::path> includeDirs);

    // Preprocesses the script whose text is given; its path locates relative includes.
    [[nodiscard]] bool Run(const std::filesystem::path& scriptPath, std::string_view text);

    [[nodiscard]] const std::vector<Token>& Tokens() const { return m_tokens; }
    [[nodiscard]] const Diagnostic& Error() const { return m_error; }
    [[nodiscard]] SourceLocation EndOfInput() const { return m_endOfInput; }

private:
    struct Macro {
        std::vector<Token> body;
        std::string lexError; // set when the value could not be read; reported only on use
    };
    struct Conditional {
        bool active = false; // lines in this branch count
        bool taken = false; // some branch of this #if has been active
        bool elseSeen = false;
        bool parentActive = false;
        int line = 0;
    };
    struct FileContext {
        std::filesystem::path path;
        bool isHeader = false;
        std::vector<Conditional> conditionals;
    };

    bool ProcessFile(const std::filesystem::path& path, std::string_view text, bool isHeader, int depth);
    bool Directive(FileContext& file, std::string_view body, int line, int depth);
    bool Include(FileContext& file, std::string_view argument, const SourceLocation& where, int depth);
    bool Define(std::string_view argument, const SourceLocation& where);
    bool EvaluateCondition(std::string_view expression, const SourceLocation& where, bool& result);
    bool ExpandInto(const Token& token, std::vector<Token>& out, std::vector<std::string>& active);
    [[nodiscard]] std::optional<std::filesystem::path> FindInclude(
        const std::filesystem::path& from, std::string_view name, bool quoted) const;
    bool Fail(const SourceLocation& where, std::string message);

    std::vector<std::filesystem::path> m_includeDirs;
    std::map<std::string, Macro> m_macros;
    std::set<std::filesystem::path> m_onceFiles;
    std::vector<Token> m_tokens;
    SourceLocation m_endOfInput;
    Diagnostic m_error;
};

} // namespace rescomp
