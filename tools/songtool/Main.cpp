// songtool: the sequencer's song file reader and writer from the command line.
//   songtool info FILE [--ppq N]       name: value lines about the song the file holds
//   songtool notes FILE [--ppq N]      its notes, then its tempo changes
//   songtool convert IN OUT --standard|--own|--riff [--ppq N]
// The song is read at N clocks per quarter note (192 unless told). Exit status 0 when the file was
// read (and written), 1 otherwise, with the reason on standard error.

#include "sequencer/host/SongHost.h"
#include "sequencer/host/SongSummary.h"

#include "sequencer/songfile/SongFile.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr uint16_t kDefaultPpq = 192;

// The parsed command line. The views point into argv's strings, which outlive the command.
struct Command {
    std::string_view verb;
    std::vector<std::string_view> paths;
    uint8_t saveFormat = 0xFF; // none given
    uint16_t ppq = kDefaultPpq;
};

int Usage()
{
    std::fputs("usage: songtool info FILE [--ppq N]\n"
               "       songtool notes FILE [--ppq N]\n"
               "       songtool convert IN OUT --standard|--own|--riff [--ppq N]\n",
        stderr);
    return 1;
}

// Fills command from the arguments and returns false for anything the usage text does not allow.
// Options and paths may come in any order, and of several format options the last one counts.
bool ParseCommand(int argc, char** argv, Command& command)
{
    if (argc < 2)
        return false;
    command.verb = argv[1];
    for (int i = 2; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--standard") {
            command.saveFormat = kFormatStandard;
        } else if (argument == "--own") {
            command.saveFormat = kFormatOwn;
        } else if (argument == "--riff") {
            // A --ppq with nothing after it fails this test and is refused by the next branch as
            // an unknown option.
            command.saveFormat = kFormatRiff;
        } else if (argument == "--ppq" && i + 1 < argc) {
            const std::string_view number = argv[++i];
            // Parsing straight into the 16-bit field makes 70000 a range error. Comparing the end
            // pointer refuses trailing text such as "96x", and zero is refused separately because
            // it parses well.
            const auto parsed = std::from_chars(number.data(), number.data() + number.size(), command.ppq);
            if (parsed.ec != std::errc() || parsed.ptr != number.data() + number.size() || command.ppq == 0)
                return false;
        } else if (argument.starts_with("--")) {
            return false;
        } else {
            command.paths.push_back(argument);
        }
    }
    // A format is required for convert and refused for the other verbs, so a mistaken option is
    // not silently ignored.
    if (command.verb == "convert")
        return command.paths.size() == 2 && command.saveFormat != 0xFF;
    return (command.verb == "info" || command.verb == "notes") && command.paths.size() == 1
        && command.saveFormat == 0xFF;
}

const char* ResultName(uint8_t result)
{
    switch (result) {
    case LOAD_OK:
        return "LOAD_OK";
    case LOAD_FAILED:
        return "LOAD_FAILED";
    default:
        return "LOAD_INVALID";
    }
}

const char* KindName(uint8_t format)
{
    switch (format) {
    case kFormatStandard:
        return "smf";
    case kFormatOwn:
        return "own";
    case kFormatRiff:
        return "riff";
    default:
        return "unknown";
    }
}

// Returns the exit status, so that a caller can report and leave in one statement.
int Fail(const std::string& reason)
{
    std::fprintf(stderr, "songtool: %s\n", reason.c_str());
    return 1;
}

// Loads the song into the host, then either writes it out again or prints a summary of it. The
// host must outlive both, since they work on the song it holds.
int Run(const Command& command)
{
    SongHost host;
    if (!host.Ready())
        return Fail(host.Error());
    // The reader takes a DOS path, and an empty result means that none could be made. Messages
    // keep the path as the user typed it.
    const std::string input = DosPathOf(std::string(command.paths[0]));
    if (input.empty())
        return Fail(std::string(command.paths[0]) + ": no DOS path can name this file (too long?)");
    BufReader reader(input.c_str());
    const SongLoad load = host.Load(reader, command.ppq);
    // Printed before the result is checked, so that info still names the result and kind of a file
    // that fails to load; the exit status is then 1 all the same.
    if (command.verb == "info")
        std::printf("result: %s\nkind: %s\n", ResultName(load.result), KindName(load.format));
    if (load.result != LOAD_OK)
        return Fail(std::string(command.paths[0]) + ": " + load.reason);

    if (command.verb == "convert") {
        const std::string output = DosPathOf(std::string(command.paths[1]));
        if (output.empty())
            return Fail(std::string(command.paths[1]) + ": no DOS path can name this file (too long?)");
        if (SaveSongFile(output.c_str(), command.saveFormat, host.TheSong()) != SAVE_OK)
            return Fail(std::string(command.paths[1]) + ": the file could not be written");
        return 0;
    }
    const SongSummary summary = Summarize(host.TheSong());
    // ParseCommand lets three verbs through and convert has returned by now, so whatever is not
    // info is notes.
    const std::string text = command.verb == "info" ? FormatInfo(summary) : FormatNotes(summary);
    std::fwrite(text.data(), 1, text.size(), stdout);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    Command command;
    if (!ParseCommand(argc, argv, command))
        return Usage();
    return Run(command);
}
