// rescomp: compiles a resource script into the C++ source of a module's resource table.
//   rescomp [-I dir]... SCRIPT -o OUT.cpp [--res OUT.res]
//   rescomp --empty -o OUT.cpp
// Script errors are reported as "file:line: message" and end with status 1; a bad command line
// ends with status 2.

#include "CppEmitter.h"
#include "ResourceCompiler.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace {

// What the command line asked for. After a successful parse, output is set and exactly one of
// script and empty is in force.
struct Arguments {
    std::optional<std::filesystem::path> script;
    std::optional<std::filesystem::path> output;
    std::optional<std::filesystem::path> resOutput;
    std::vector<std::filesystem::path> includeDirs;
    bool empty = false;
};

// Goes through the arguments once, stepping over an option's value with ++i. A repeated -o or
// --res replaces the earlier one, while -I adds up in search order.
bool ParseArguments(int argc, char** argv, Arguments& arguments)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        // An option that lacks its value matches no branch but the last, so a trailing "-o" is a
        // usage error, as is a second script name.
        const bool hasValue = i + 1 < argc;
        if (argument == "--empty") {
            arguments.empty = true;
        } else if (argument == "-o" && hasValue) {
            arguments.output = argv[++i];
        } else if (argument == "--res" && hasValue) {
            arguments.resOutput = argv[++i];
        } else if (argument == "-I" && hasValue) {
            arguments.includeDirs.emplace_back(argv[++i]);
        } else if (argument.starts_with("-I") && argument.size() > 2) {
            arguments.includeDirs.emplace_back(std::string(argument.substr(2)));
        } else if (!argument.starts_with("-") && !arguments.script) {
            arguments.script = std::filesystem::path(argument);
        } else {
            return false;
        }
    }
    // The != works as exclusive or: a script together with --empty fails, and so does neither of
    // them.
    return arguments.output && (arguments.empty != arguments.script.has_value());
}

// Writes through a temporary file beside the target, so a failed run never leaves half a file.
bool WriteFile(const std::filesystem::path& path, std::string_view content)
{
    std::filesystem::path temporary = path;
    temporary += ".tmp";
    {
        std::ofstream stream(temporary, std::ios::binary | std::ios::trunc);
        if (!stream.write(content.data(), static_cast<std::streamsize>(content.size())))
            return false;
        // Closed by hand because buffered data may only reach the disk now, and a full disk must
        // show as a failure. The block also ends the stream before the rename, since Windows may
        // refuse to rename an open file.
        stream.close();
        if (!stream)
            return false;
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) {
        // The result of the removal does not matter, as the write has already failed.
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    Arguments arguments;
    if (!ParseArguments(argc, argv, arguments)) {
        std::fprintf(stderr,
            "usage: rescomp [-I dir]... SCRIPT -o OUT.cpp [--res OUT.res]\n"
            "       rescomp --empty -o OUT.cpp\n");
        return 2;
    }

    // Stays empty with --empty, so the emitter below gets no resource bytes and --res would write
    // an empty file.
    std::vector<uint8_t> res;
    if (arguments.script) {
        rescomp::CompileResult result = rescomp::CompileScriptFile(*arguments.script, arguments.includeDirs);
        if (result.error) {
            std::fprintf(stderr, "%s\n", result.error->Format().c_str());
            return 1;
        }
        res = std::move(result.res);
    }
    if (!WriteFile(*arguments.output, rescomp::EmitResourceTable(res))) {
        std::fprintf(stderr, "%s: cannot write the output\n", arguments.output->string().c_str());
        return 1;
    }
    // Runs only after the C++ output is in place, so a failure here leaves that new file behind.
    // The view has an explicit length, which keeps zero bytes in the data.
    if (arguments.resOutput
        && !WriteFile(*arguments.resOutput, std::string_view(reinterpret_cast<const char*>(res.data()), res.size()))) {
        std::fprintf(stderr, "%s: cannot write the output\n", arguments.resOutput->string().c_str());
        return 1;
    }
    return 0;
}
