/*
 * Runs the stages in order: read the script, preprocess it to tokens, parse those into a
 * ResourceSet and serialise the set. The first stage to fail ends the run, and its diagnostic is
 * returned with empty data.
 */
#include "ResourceCompiler.h"

#include "FileBytes.h"
#include "Preprocessor.h"
#include "ResourceScriptParser.h"
#include "TokenCursor.h"

namespace rescomp {

CompileResult CompileScriptFile(
    const std::filesystem::path& script, const std::vector<std::filesystem::path>& includeDirs)
{
    const std::optional<std::vector<uint8_t>> bytes = ReadFileBytes(script);
    if (!bytes)
        return CompileResult { {}, Diagnostic { SourceLocation { script.string(), 0 }, "cannot read the script" } };
    const std::string text(bytes->begin(), bytes->end());
    return CompileScriptText(text, script, includeDirs);
}

CompileResult CompileScriptText(
    std::string_view text, const std::filesystem::path& script, const std::vector<std::filesystem::path>& includeDirs)
{
    Preprocessor preprocessor(includeDirs);
    if (!preprocessor.Run(script, text))
        return CompileResult { {}, preprocessor.Error() };
    TokenCursor cursor(preprocessor.Tokens(), preprocessor.EndOfInput());
    ResourceSet resources;
    ResourceScriptParser parser(cursor, resources, includeDirs);
    // The parser works through the cursor, which also holds its error, so the diagnostic is
    // fetched from there.
    if (!parser.Parse())
        return CompileResult { {}, cursor.Error() };
    return CompileResult { resources.Serialize(), std::nullopt };
}

} // namespace rescomp
