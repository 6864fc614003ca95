/*
 * Parses the start switches into one entry per rack unit and answers questions about them. A /c
 * switch opens the next entry, and the /l, /m, /t and /s switches after it fill that entry, so
 * their order on the line matters. The constructor parses at once and reports a bad line in a
 * message box; from then on the ok flag makes Order, EntryFor and Query answer nothing, whatever
 * was filled in before the error.
 */
#include "CommandLine.h"

#include "FrontPanel.h"

#include "platform/MessageBox.h"
#include "platform/Strings.h"

#include <cstdlib>
#include <cstring>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Going through uint8_t keeps characters from 0x80 up from being sign-extended past 0xFFFF, where
// AnsiLower would take the value for a string's address.
char Lower(char c)
{
    if (c == '\0')
        return c;
    // AnsiLower takes a single character as a pointer value below 0x10000; NUL would be a null string.
    const auto character = static_cast<uintptr_t>(static_cast<uint8_t>(c));
    const auto folded = reinterpret_cast<uintptr_t>(AnsiLower(reinterpret_cast<LPSTR>(character)));
    return static_cast<char>(folded & 0xFF);
}

// Whether `value` starts with `word`, letters compared without case.
bool StartsWith(std::string_view value, std::string_view word)
{
    if (value.size() < word.size())
        return false;
    for (size_t i = 0; i < word.size(); ++i) {
        // Only the text is folded, so `word` has to be given in lower case.
        if (Lower(value[i]) != word[i])
            return false;
    }
    return true;
}

// The text from `from` up to the end, the next '/' or white space.
std::string_view Word(std::string_view text, size_t from)
{
    size_t end = from;
    while (end < text.size() && text[end] != '/' && !IsBlank(text[end]))
        ++end;
    return text.substr(from, end - from);
}

// strtol needs a terminated string, which a view into the line is not, hence the copy. Text
// without leading digits gives 0.
int16_t Number(std::string_view word)
{
    const std::string copy(word);
    return static_cast<int16_t>(std::strtol(copy.c_str(), nullptr, 10));
}

const char* ListExtension(uint8_t unit)
{
    if (unit == kUnitWave)
        return ".zsl";
    if (unit == kUnitMidi)
        return ".zml";
    return "";
}

} // namespace

CommandLine::CommandLine(std::string_view text)
{
    m_ok = Parse(text);
    if (!m_ok)
        MessageBox(HWND(), "Invalid Command Line.", kBrisantaCaption, MB_ICONINFORMATION);
}

// For example "/c:d /l:road /t:3" puts kUnitWave in entry 1 with the list "road.zsl" and track 2.
// A false result can leave entries partly filled.
bool CommandLine::Parse(std::string_view text)
{
    size_t current = 0;
    size_t pos = 0;
    // Steps past the next ':'; false when there is none or no value follows it.
    auto takeValue = [&]() {
        // Letters between the switch letter and the colon are passed over, so "/track:3" reads
        // like "/t:3".
        const size_t colon = text.find(':', pos);
        if (colon == std::string_view::npos || colon + 1 >= text.size() || IsBlank(text[colon + 1]))
            return false;
        pos = colon + 1;
        return true;
    };
    while (pos < text.size()) {
        // Text outside a switch is skipped, and a lone '/' at the end is no error.
        const size_t slash = text.find('/', pos);
        if (slash == std::string_view::npos || slash + 1 >= text.size())
            return true;
        pos = slash + 1;
        const char letter = Lower(text[pos]);
        if (letter == 'c') {
            if (!takeValue())
                return false;
            const std::string_view value = text.substr(pos);
            // This value opens no entry, so switches after it still go to the entry before.
            if (StartsWith(value, "p"))
                continue;
            // "mid" and "mix" differ only in their third letter, so a shorter value such as "mi"
            // names no unit and fails the line.
            uint8_t unit = 0;
            if (StartsWith(value, "c"))
                unit = kUnitCd;
            else if (StartsWith(value, "d"))
                unit = kUnitWave;
            else if (StartsWith(value, "mid"))
                unit = kUnitMidi;
            else if (StartsWith(value, "mix"))
                unit = kUnitMixer;
            // Four units follow the main panel; a fifth has no entry to fill.
            if (unit == 0 || current + 1 >= m_entries.size())
                return false;
            // Incrementing first leaves entry 0 to the main panel.
            m_entries[++current].unit = unit;
            continue;
        }
        if (letter != 'l' && letter != 'm' && letter != 't' && letter != 's')
            continue;
        CommandLineEntry& entry = m_entries[current];
        // A switch before the first unit has no entry to fill, and the whole line is refused.
        if (entry.unit == kUnitMain)
            return false;
        if (letter == 's') {
            entry.stayStopped = 1;
            continue;
        }
        if (!takeValue())
            return false;
        const std::string_view value = Word(text, pos);
        if (letter == 'l') {
            // takeValue rules out a blank after the colon but not a '/', so "/l:/s" arrives here
            // with an empty word.
            if (value.empty())
                return false;
            std::string path(value);
            // A path counts as complete when it ends in a backslash or has a dot four characters
            // from its end: "road.zsl" stays as it is, "road" gets the unit's extension.
            if (path.back() != '\\' && (path.size() < 4 || path[path.size() - 4] != '.'))
                path += ListExtension(entry.unit);
            // The units keep the path in 146-character buffers: a longer one cannot be loaded.
            if (path.size() > kMaxListPath)
                return false;
            entry.listFile = std::move(path);
        } else if (letter == 't') {
            // Tracks count from 1 on the command line and from 0 here; a value without digits
            // becomes -1.
            entry.track = static_cast<int16_t>(Number(value) - 1);
        } else if (StartsWith(value, "sh")) {
            entry.playMode = 2;
        } else if (StartsWith(value, "si")) {
            entry.playMode = entry.unit == kUnitCd ? 1 : 16;
        } else if (StartsWith(value, "l")) {
            entry.playMode = 8;
        } else if (StartsWith(value, "a")) {
            entry.autoMode = 1;
            // The word runs past a second colon, so "/m:auto:5" leaves "uto:5" here and sets an
            // interval of 5. Without that colon the interval keeps its default.
            const std::string_view rest = value.substr(1);
            const size_t colon = rest.find(':');
            if (colon != std::string_view::npos) {
                if (colon + 1 >= rest.size())
                    return false;
                entry.autoInterval = Number(rest.substr(colon + 1));
            }
        } else if (StartsWith(value, "m")) {
            entry.autoMode = 2;
        }
    }
    return true;
}

std::optional<std::array<uint16_t, 5>> CommandLine::Order() const
{
    if (!m_ok)
        return std::nullopt;
    std::array<uint16_t, 5> order {};
    for (size_t i = 0; i < m_entries.size(); ++i)
        order[i] = m_entries[i].unit;
    return order;
}

const CommandLineEntry* CommandLine::EntryFor(uint8_t unit) const
{
    if (!m_ok || unit == kUnitMain)
        return nullptr;
    for (const CommandLineEntry& entry : m_entries) {
        // When a unit is named twice, the first entry answers, although Order lists both.
        if (entry.unit == unit)
            return &entry;
    }
    return nullptr;
}

// The caller's buffer has to fit the kind: five 16-bit values for Order, up to kMaxListPath + 1
// bytes for ListFile, one byte for AutoMode and two for the rest. On a result of 0 nothing has
// been written to it.
BOOL CommandLine::Query(uint8_t unit, CommandLineKind kind, void* out) const
{
    if (kind == CommandLineKind::Order) {
        const auto order = Order();
        if (order)
            std::memcpy(out, order->data(), sizeof(*order));
        return order.has_value();
    }
    const CommandLineEntry* entry = EntryFor(unit);
    if (!entry)
        return 0;
    auto put16 = [out](uint16_t value) { std::memcpy(out, &value, sizeof(value)); };
    switch (kind) {
    case CommandLineKind::ListFile:
        if (!entry->listFile)
            return 0;
        // Parse refused longer paths, so this copy never cuts one short.
        lstrcpyn(static_cast<LPSTR>(out), entry->listFile->c_str(), static_cast<int>(kMaxListPath + 1));
        return 1;
    case CommandLineKind::PlayMode:
        put16(entry->playMode);
        return 1;
    case CommandLineKind::Track:
        put16(static_cast<uint16_t>(entry->track));
        return 1;
    case CommandLineKind::StayStopped:
        put16(entry->stayStopped);
        return 1;
    case CommandLineKind::AutoMode:
        *static_cast<uint8_t*>(out) = static_cast<uint8_t>(entry->autoMode);
        return 1;
    case CommandLineKind::AutoInterval:
        put16(static_cast<uint16_t>(entry->autoInterval));
        return 1;
    case CommandLineKind::Order:
        break;
    }
    return 0;
}
