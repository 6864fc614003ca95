/*
 * Keeps the file as one string and describes it by a list of lines, each holding offsets and views
 * into that string. Lookups walk the list: a section runs from its header to the next header, and
 * a key is sought within that range. Edits work out a byte range and go through Replace, which
 * changes the text and parses it all again, so line indexes, Line references and returned views do
 * not outlive an edit.
 */
#include "kernel/files/ProfileFile.h"

#include "kernel/files/AsciiCase.h"

#include <utility>

namespace platform {

namespace {

    bool IsBlank(char c)
    {
        return c == ' ' || c == '\t';
    }

    // Returns a narrower view of the same characters, so the result lives only as long as the
    // caller's text.
    std::string_view Trim(std::string_view text)
    {
        while (!text.empty() && IsBlank(text.front()))
            text.remove_prefix(1);
        while (!text.empty() && IsBlank(text.back()))
            text.remove_suffix(1);
        return text;
    }

} // namespace

bool ProfileFile::IsWritableValue(std::string_view value)
{
    return value.find_first_of("\r\n") == std::string_view::npos;
}

bool ProfileFile::IsWritableSection(std::string_view section)
{
    // Classify ends a section name at the first ']', so one inside the name would cut it short
    // when read back.
    return IsWritableValue(section) && section.find(']') == std::string_view::npos;
}

bool ProfileFile::IsWritableKey(std::string_view key)
{
    // Judged after trimming because Classify trims too: " ;x" would read back as a comment.
    std::string_view trimmed = Trim(key);
    return IsWritableValue(key) && !trimmed.empty() && trimmed.front() != ';' && trimmed.front() != '['
        && trimmed.find('=') == std::string_view::npos;
}

ProfileFile::ProfileFile(std::string text)
    : m_text(std::move(text))
{
    // Runs once m_text has its final place, since the lines hold views into it.
    Parse();
}

// Cuts the text into lines that cover every byte. For "a=1\r\nb" the first line has begin 0, end 3
// and next 5, the second 5, 6 and 6. Empty text gives no lines.
void ProfileFile::Parse()
{
    m_lines.clear();
    size_t begin = 0;
    while (begin < m_text.size()) {
        size_t newline = m_text.find('\n', begin);
        size_t next = newline == std::string::npos ? m_text.size() : newline + 1;
        size_t end = newline == std::string::npos ? m_text.size() : newline;
        if (end > begin && m_text[end - 1] == '\r')
            --end;
        m_lines.push_back(Classify(begin, end, next));
        begin = next;
    }
    // New lines follow the file's first line break; a file without one gets CRLF.
    size_t firstNewline = m_text.find('\n');
    // A line feed at position 0 has nothing before it, and testing that first avoids reading
    // before the text.
    bool lineFeedOnly = firstNewline != std::string::npos && (firstNewline == 0 || m_text[firstNewline - 1] != '\r');
    m_lineBreak = lineFeedOnly ? "\n" : "\r\n";
}

// The order of the tests decides: "[a=b]" is a section and ";a=b" a comment, because '=' is looked
// for last. Text with none of these marks stays Other.
ProfileFile::Line ProfileFile::Classify(size_t begin, size_t end, size_t next) const
{
    Line line { begin, end, next, LineKind::Other, {}, {} };
    std::string_view content(m_text.data() + begin, end - begin);
    // The programs see names and values as C strings, so a NUL byte ends the line's meaning.
    content = Trim(content.substr(0, content.find('\0')));
    if (content.empty()) {
        line.kind = LineKind::Blank;
    } else if (content.front() == ';') {
        line.kind = LineKind::Comment;
    } else if (content.front() == '[') {
        // A header without ']' names the rest of its line.
        std::string_view name = content.substr(1);
        line.kind = LineKind::Section;
        line.name = Trim(name.substr(0, name.find(']')));
    } else if (size_t equals = content.find('='); equals != std::string_view::npos) {
        std::string_view value = Trim(content.substr(equals + 1));
        // Needs two characters so that a lone quote is kept. One pair is removed after trimming,
        // so blanks inside the quotes survive.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        line.kind = LineKind::Key;
        line.name = Trim(content.substr(0, equals));
        line.value = value;
    }
    return line;
}

bool ProfileFile::EndsWithLineBreak(const Line& line) const
{
    return line.next > line.begin && m_text[line.next - 1] == '\n';
}

std::optional<size_t> ProfileFile::FindSection(std::string_view section) const
{
    section = Trim(section);
    for (size_t i = 0; i < m_lines.size(); ++i) {
        if (m_lines[i].kind == LineKind::Section && EqualIgnoringAsciiCase(m_lines[i].name, section))
            return i;
    }
    return std::nullopt;
}

// Gives the line count when no further header follows, so the result is an exclusive bound and not
// always a valid index.
size_t ProfileFile::SectionEnd(size_t header) const
{
    size_t i = header + 1;
    while (i < m_lines.size() && m_lines[i].kind != LineKind::Section)
        ++i;
    return i;
}

std::optional<size_t> ProfileFile::FindKey(size_t header, std::string_view key) const
{
    key = Trim(key);
    size_t end = SectionEnd(header);
    for (size_t i = header + 1; i < end; ++i) {
        if (m_lines[i].kind == LineKind::Key && EqualIgnoringAsciiCase(m_lines[i].name, key))
            return i;
    }
    return std::nullopt;
}

// No value means the section or key is missing; a key written as "x=" gives an empty view instead.
std::optional<std::string_view> ProfileFile::Value(std::string_view section, std::string_view key) const
{
    std::optional<size_t> header = FindSection(section);
    if (!header)
        return std::nullopt;
    std::optional<size_t> line = FindKey(*header, key);
    if (!line)
        return std::nullopt;
    return m_lines[*line].value;
}

// Repeated keys are listed as often as they occur, though Value answers with the first. An unknown
// section gives an empty list.
std::vector<std::string_view> ProfileFile::KeyNames(std::string_view section) const
{
    std::vector<std::string_view> names;
    std::optional<size_t> header = FindSection(section);
    if (!header)
        return names;
    size_t end = SectionEnd(*header);
    for (size_t i = *header + 1; i < end; ++i) {
        if (m_lines[i].kind == LineKind::Key && !m_lines[i].name.empty())
            names.push_back(m_lines[i].name);
    }
    return names;
}

std::vector<std::string_view> ProfileFile::SectionNames() const
{
    std::vector<std::string_view> names;
    for (const Line& line : m_lines) {
        if (line.kind == LineKind::Section && !line.name.empty())
            names.push_back(line.name);
    }
    return names;
}

void ProfileFile::SetValue(std::string_view section, std::string_view key, std::string_view value)
{
    std::optional<size_t> header = FindSection(section);
    if (!header) {
        AppendSection(Trim(section), std::string(Trim(key)) + "=" + std::string(value));
        return;
    }
    if (std::optional<size_t> index = FindKey(*header, key)) {
        // The key keeps the spelling it has in the file.
        const Line& line = m_lines[*index];
        // Stops at end, not next, so the line keeps its own break. The new text is built as a
        // separate string before the old one changes, because name points into it. Spacing and
        // quotes around the old value go: a line x = "1" set to 2 becomes x=2.
        Replace(line.begin, line.end, std::string(line.name) + "=" + std::string(value));
        return;
    }
    // Starting at the header puts the first key of an empty section right below it. Otherwise the
    // new key follows the last one, ahead of any blank lines or comments that close the section.
    size_t after = *header;
    size_t end = SectionEnd(*header);
    for (size_t i = *header + 1; i < end; ++i) {
        if (m_lines[i].kind == LineKind::Key)
            after = i;
    }
    InsertLineAfter(after, std::string(Trim(key)) + "=" + std::string(value));
}

void ProfileFile::DeleteKey(std::string_view section, std::string_view key)
{
    std::optional<size_t> header = FindSection(section);
    if (!header)
        return;
    // Reaches to next so that the line break goes too and no blank line remains.
    if (std::optional<size_t> index = FindKey(*header, key))
        Replace(m_lines[*index].begin, m_lines[*index].next, {});
}

void ProfileFile::DeleteSection(std::string_view section)
{
    std::optional<size_t> header = FindSection(section);
    if (!header)
        return;
    size_t end = SectionEnd(*header);
    // Comments and blank lines up to the next header go with the section. Only the first section
    // of that name is removed.
    Replace(m_lines[*header].begin, end < m_lines.size() ? m_lines[end].begin : m_text.size(), {});
}

// Adding y=2 after a final "x=1" without a break gives "x=1", a break and "y=2"; after a line with
// one, the break follows the new text instead.
void ProfileFile::InsertLineAfter(size_t index, const std::string& content)
{
    const Line& line = m_lines[index];
    // After a last line without a break the file keeps ending without one.
    if (EndsWithLineBreak(line))
        Replace(line.next, line.next, content + m_lineBreak);
    else
        Replace(line.next, line.next, m_lineBreak + content);
}

void ProfileFile::AppendSection(std::string_view section, const std::string& content)
{
    std::string added;
    // Sets the new section off with a blank line. A last line "x=1" without a break gets two, one
    // to end it and one for the blank line; an empty file gets none.
    if (!m_lines.empty()) {
        if (!EndsWithLineBreak(m_lines.back()))
            added += m_lineBreak;
        if (m_lines.back().kind != LineKind::Blank)
            added += m_lineBreak;
    }
    added.append("[").append(section).append("]").append(m_lineBreak).append(content).append(m_lineBreak);
    Replace(m_text.size(), m_text.size(), added);
}

void ProfileFile::Replace(size_t begin, size_t end, const std::string& with)
{
    m_text.replace(begin, end - begin, with);
    // Offsets behind the edit have moved and views may point at freed storage, so the whole list
    // is rebuilt. This also picks the line break again from the new text.
    Parse();
}

} // namespace platform
