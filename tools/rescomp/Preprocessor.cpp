/*
 * Flattens a script and its includes into one token list. Run passes the text to ProcessFile,
 * which sends each # line to Directive and puts other active script lines through the lexer and
 * ExpandInto into m_tokens. Include calls ProcessFile again, so macros, once-files and tokens are
 * shared by all files, while the stack of conditionals belongs to one file. Fail stores the error
 * in m_error and its false result travels up through the callers, ending the run. Run clears the
 * tokens but keeps macros and once-files from an earlier run.
 */
#include "Preprocessor.h"

#include "FileBytes.h"
#include "ScriptLexer.h"
#include "SourceLines.h"
#include "TextUtil.h"
#include "TokenCursor.h"

#include <algorithm>

namespace rescomp {

namespace {

    // Includes nest at most this deep, which also ends an include cycle.
    constexpr int kMaxIncludeDepth = 32;

    struct BuiltinConstant {
        const char* name;
        const char* value;
    };

    // The # operator turns each value into text exactly as the .def file spells it; the
    // constructor then lexes that text like a macro body.
    constexpr BuiltinConstant kBuiltinConstants[] = {
#define QOR_CONSTANT(name, value) { #name, #value },
#define QOR_RESOURCE_TYPE(name, id) { #name, #id },
#include "platform/ResourceConstants.def"
    };

    // The form under which #pragma once remembers a file.
    std::filesystem::path OnceKey(const std::filesystem::path& path)
    {
        // Resolves links and ".." so that one file reached by two paths has one key. If that
        // fails, the path as given has to serve.
        std::error_code error;
        std::filesystem::path key = std::filesystem::weakly_canonical(path, error);
        return error ? path : key;
    }

    // The extension is compared in upper case, so "types.h" and "TYPES.H" are both headers.
    bool IsHeaderFile(const std::filesystem::path& path)
    {
        const std::string extension = ToUpperAscii(path.extension().string());
        return extension == ".H" || extension == ".HPP";
    }

    std::string_view TrimLeft(std::string_view text)
    {
        while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
            text.remove_prefix(1);
        return text;
    }

    std::string_view Trim(std::string_view text)
    {
        text = TrimLeft(text);
        while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
            text.remove_suffix(1);
        return text;
    }

    // Splits "name rest" at the end of the leading name.
    std::string_view TakeName(std::string_view& text)
    {
        // For " FOO 12" this returns "FOO" and leaves " 12". The result is empty when no name
        // character comes first; a leading digit is accepted here, and Define rejects it.
        text = TrimLeft(text);
        size_t length = 0;
        while (length < text.size()
            && ((text[length] >= 'A' && text[length] <= 'Z') || (text[length] >= 'a' && text[length] <= 'z')
                || (text[length] >= '0' && text[length] <= '9') || text[length] == '_'))
            ++length;
        const std::string_view name = text.substr(0, length);
        text.remove_prefix(length);
        return name;
    }

} // namespace

// The constants go into the same map as the script's macros, so a script can redefine or #undef
// them.
Preprocessor::Preprocessor(std::vector<std::filesystem::path> includeDirs)
    : m_includeDirs(std::move(includeDirs))
{
    for (const BuiltinConstant& constant : kBuiltinConstants) {
        Macro macro;
        std::string error;
        (void)ScriptLexer::LexLine(constant.value, SourceLocation {}, macro.body, error);
        m_macros[constant.name] = std::move(macro);
    }
}

bool Preprocessor::Run(const std::filesystem::path& scriptPath, std::string_view text)
{
    m_tokens.clear();
    // Holds for a script without lines; otherwise ProcessFile moves it to the last line of the
    // outermost file.
    m_endOfInput = SourceLocation { scriptPath.string(), 1 };
    return ProcessFile(scriptPath, text, false, 0);
}

// The result is false in every case, so callers can record an error and leave with one return
// statement.
bool Preprocessor::Fail(const SourceLocation& where, std::string message)
{
    m_error = Diagnostic { where, std::move(message) };
    return false;
}

bool Preprocessor::ProcessFile(const std::filesystem::path& path, std::string_view text, bool isHeader, int depth)
{
    const std::string fileName = path.string();
    int errorLine = 0;
    const std::optional<std::vector<SourceLine>> lines = SourceLines::Split(text, errorLine);
    if (!lines)
        return Fail(SourceLocation { fileName, errorLine }, "comment not closed before the end of the file");

    FileContext file { path, isHeader, {} };
    for (const SourceLine& line : *lines) {
        // Directives are handled even in inactive branches, since the nesting of #if and #endif
        // has to be followed there too.
        const SourceLocation where { fileName, line.number };
        const std::string_view content = TrimLeft(line.text);
        if (!content.empty() && content.front() == '#') {
            if (!Directive(file, content.substr(1), line.number, depth))
                return false;
            continue;
        }
        // The innermost entry is enough, because a branch is made active only when the branch
        // around it is.
        const bool active = file.conditionals.empty() || file.conditionals.back().active;
        // Header text is dropped before lexing, so C++ code that the script lexer could not read
        // does no harm.
        if (!active || isHeader)
            continue;
        std::vector<Token> lineTokens;
        std::string error;
        if (!ScriptLexer::LexLine(line.text, where, lineTokens, error))
            return Fail(where, error);
        std::vector<std::string> expanding;
        for (const Token& token : lineTokens)
            if (!ExpandInto(token, m_tokens, expanding))
                return false;
    }
    // A conditional must end in the file that opened it; the error names the innermost one still
    // open.
    if (!file.conditionals.empty())
        return Fail(SourceLocation { fileName, file.conditionals.back().line }, "#if without #endif");
    if (depth == 0 && !lines->empty())
        m_endOfInput = SourceLocation { fileName, lines->back().number };
    return true;
}

bool Preprocessor::Directive(FileContext& file, std::string_view body, int line, int depth)
{
    const SourceLocation where { file.path.string(), line };
    std::string_view argument = body;
    const std::string name(TakeName(argument));
    argument = Trim(argument);
    std::vector<Conditional>& conditionals = file.conditionals;
    // This is the state before the directive changes the stack. For #elif and #else it describes
    // the previous branch, so they use parentActive instead.
    const bool active = conditionals.empty() || conditionals.back().active;

    if (name == "if" || name == "ifdef" || name == "ifndef") {
        Conditional conditional;
        conditional.parentActive = active;
        conditional.line = line;
        bool result = false;
        // Inside a skipped branch the condition is not evaluated, so an error in it goes
        // unreported, but the entry is still pushed to pair with its #endif.
        if (active) {
            if (name == "if") {
                if (!EvaluateCondition(argument, where, result))
                    return false;
            } else {
                std::string_view rest = argument;
                const std::string macro(TakeName(rest));
                if (macro.empty())
                    return Fail(where, "#" + name + " needs a name");
                // Comparing the two truth values covers both directives: #ifdef holds when the
                // name is known, #ifndef when it is not.
                result = m_macros.contains(macro) == (name == "ifdef");
            }
        }
        conditional.active = active && result;
        conditional.taken = conditional.active;
        conditionals.push_back(conditional);
        return true;
    }
    if (name == "elif" || name == "else" || name == "endif") {
        if (conditionals.empty())
            return Fail(where, "#" + name + " without #if");
        Conditional& conditional = conditionals.back();
        if (name == "endif") {
            conditionals.pop_back();
            return true;
        }
        // Checked after #endif has been handled, so #endif is still allowed behind #else while a
        // second #else or an #elif is not.
        if (conditional.elseSeen)
            return Fail(where, "#" + name + " after #else");
        if (name == "else") {
            conditional.elseSeen = true;
            conditional.active = conditional.parentActive && !conditional.taken;
            conditional.taken = true;
            return true;
        }
        bool result = false;
        // Evaluated only while no earlier branch was taken. For #if 0, #elif 1, #elif 1 the
        // branches are inactive, active, inactive, and the third condition is never computed.
        if (conditional.parentActive && !conditional.taken && !EvaluateCondition(argument, where, result))
            return false;
        conditional.active = conditional.parentActive && !conditional.taken && result;
        conditional.taken = conditional.taken || conditional.active;
        return true;
    }
    // From here on directives have effects, so those in inactive branches stop here; otherwise a
    // skipped #error would end the run.
    if (!active)
        return true;
    if (name == "include")
        return Include(file, argument, where, depth);
    if (name == "define")
        return Define(argument, where);
    if (name == "undef") {
        std::string_view rest = argument;
        m_macros.erase(std::string(TakeName(rest)));
        return true;
    }
    if (name == "pragma") {
        if (argument == "once")
            m_onceFiles.insert(OnceKey(file.path));
        return true;
    }
    if (name == "error")
        return Fail(where, "#error " + std::string(argument));
    // An empty name is a lone #, which is allowed in scripts too.
    if (file.isHeader || name.empty())
        return true; // #line, #warning and the like mean nothing to resources
    return Fail(where, "unknown directive #" + name);
}

bool Preprocessor::Include(FileContext& file, std::string_view argument, const SourceLocation& where, int depth)
{
    if (argument.size() < 2
        || !((argument.front() == '"' && argument.find('"', 1) != std::string_view::npos)
            || (argument.front() == '<' && argument.find('>', 1) != std::string_view::npos)))
        return Fail(where, "#include needs a file name in quotes or angle brackets");
    const bool quoted = argument.front() == '"';
    // The name ends at the first closing mark, and text behind it is ignored.
    const std::string_view name = argument.substr(1, argument.find(quoted ? '"' : '>', 1) - 1);
    const std::optional<std::filesystem::path> found = FindInclude(file.path, name, quoted);
    if (!found) {
        if (file.isHeader)
            return true;
        return Fail(where, "cannot find include file \"" + std::string(name) + "\"");
    }
    if (m_onceFiles.contains(OnceKey(*found)))
        return true;
    if (depth >= kMaxIncludeDepth)
        return Fail(where, "includes nested too deeply");
    const std::optional<std::vector<uint8_t>> bytes = ReadFileBytes(*found);
    if (!bytes)
        return Fail(where, "cannot read include file \"" + found->string() + "\"");
    const std::string text(bytes->begin(), bytes->end());
    // Header treatment depends on the included file's own extension and is not inherited: a script
    // file included by a header still yields tokens.
    return ProcessFile(*found, text, IsHeaderFile(*found), depth + 1);
}

std::optional<std::filesystem::path> Preprocessor::FindInclude(
    const std::filesystem::path& from, std::string_view name, bool quoted) const
{
    std::string portable(name);
    // Lets a script with "res\app.ico" style paths work where the backslash is not a path
    // separator.
    std::replace(portable.begin(), portable.end(), '\\', '/');
    std::vector<std::filesystem::path> candidates;
    // A quoted name is tried beside the including file first, then in the include directories in
    // order; a name in angle brackets uses only the directories.
    if (quoted)
        candidates.push_back(from.parent_path() / portable);
    for (const std::filesystem::path& dir : m_includeDirs)
        candidates.push_back(dir / portable);
    for (const std::filesystem::path& candidate : candidates) {
        std::error_code error;
        if (std::filesystem::is_regular_file(candidate, error))
            return candidate;
    }
    return std::nullopt;
}

bool Preprocessor::Define(std::string_view argument, const SourceLocation& where)
{
    std::string_view rest = argument;
    const std::string name(TakeName(rest));
    if (name.empty() || (name[0] >= '0' && name[0] <= '9'))
        return Fail(where, "#define needs a name");
    // The parenthesis must touch the name, as in C: "F(x) x" is skipped, but "F (1)" defines F
    // with the body (1).
    if (!rest.empty() && rest.front() == '(')
        return true; // a function-like macro belongs to the code, not to resources
    Macro macro;
    // A value that cannot be lexed is no error yet, since shared headers may define such macros.
    // The message is kept and ExpandInto reports it if the name is used.
    if (!ScriptLexer::LexLine(rest, where, macro.body, macro.lexError))
        macro.body.clear();
    m_macros[name] = std::move(macro);
    return true;
}

bool Preprocessor::EvaluateCondition(std::string_view expression, const SourceLocation& where, bool& result)
{
    std::vector<Token> raw;
    std::string error;
    if (!ScriptLexer::LexLine(expression, where, raw, error))
        return Fail(where, error);
    std::vector<Token> expanded;
    std::vector<std::string> expanding;
    // The operand of defined must be taken before expansion, or a known macro would be replaced by
    // its value and its name lost. All other tokens are expanded as in script text.
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i].kind != TokenKind::Identifier || raw[i].text != "defined") {
            if (!ExpandInto(raw[i], expanded, expanding))
                return false;
            continue;
        }
        const bool parenthesized = i + 1 < raw.size() && raw[i + 1].kind == TokenKind::Punct && raw[i + 1].text == "(";
        const size_t nameIndex = i + (parenthesized ? 2 : 1);
        if (nameIndex >= raw.size() || raw[nameIndex].kind != TokenKind::Identifier)
            return Fail(where, "defined needs a name");
        if (parenthesized
            && (nameIndex + 1 >= raw.size() || raw[nameIndex + 1].kind != TokenKind::Punct
                || raw[nameIndex + 1].text != ")"))
            return Fail(where, "defined( without ')'");
        // Copying the token keeps its location for error messages; only its kind and value become
        // those of a number.
        Token value = raw[i];
        value.kind = TokenKind::Number;
        value.value = m_macros.contains(raw[nameIndex].text) ? 1 : 0;
        expanded.push_back(value);
        // Moves to the last token used and the loop steps past it. With defined(X) at index 0 the
        // name is at 2, so i becomes 3, the closing parenthesis.
        i = nameIndex + (parenthesized ? 1 : 0);
    }
    if (expanded.empty())
        return Fail(where, "#if needs an expression");
    TokenCursor cursor(expanded, where);
    // As in C, a name left over after expansion counts as 0 in a condition.
    cursor.SetUnknownNamesAreZero(true);
    NumericValue value;
    if (!cursor.ParseExpression(value) || !cursor.AtEnd()) {
        // An expression can parse well and still leave tokens behind, as in "1 2". No error is set
        // then, so one is made before the dereference below.
        if (!cursor.Error())
            (void)cursor.Fail("unexpected text after the #if expression");
        m_error = *cursor.Error();
        return false;
    }
    result = value.value != 0;
    return true;
}

// Expands depth first, appending finished tokens to out. The names being expanded are kept in
// active, and a name found there is copied unchanged: with A defined as B and B as A, the input A
// gives A and the recursion ends.
bool Preprocessor::ExpandInto(const Token& token, std::vector<Token>& out, std::vector<std::string>& active)
{
    if (token.kind != TokenKind::Identifier) {
        out.push_back(token);
        return true;
    }
    const auto macro = m_macros.find(token.text);
    if (macro == m_macros.end() || std::find(active.begin(), active.end(), token.text) != active.end()) {
        out.push_back(token);
        return true;
    }
    if (!macro->second.lexError.empty())
        return Fail(token.where, "the value of " + token.text + " cannot be read: " + macro->second.lexError);
    active.push_back(token.text);
    for (Token part : macro->second.body) {
        // Tokens take the place where the macro is used, so later errors point to the script line
        // and not to the #define.
        part.where = token.where;
        if (!ExpandInto(part, out, active))
            return false;
    }
    // Removed once its body is done, so the same name expands again later on the line, as in "A |
    // A".
    active.pop_back();
    return true;
}

} // namespace rescomp
