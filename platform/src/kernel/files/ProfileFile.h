#pragma once
// The text of one profile (INI) file with its lines sorted into sections and keys: answers
// lookups and makes edits that keep every byte they do not touch.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class ProfileFile {
public:
    explicit ProfileFile(std::string text);

    // Lines point into the text, so the object stays where it was made.
    ProfileFile(const ProfileFile&) = delete;
    ProfileFile& operator=(const ProfileFile&) = delete;

    [[nodiscard]] const std::string& Text() const { return m_text; }

    // Section and key names are trimmed and compared ignoring ASCII case; the first match counts.
    [[nodiscard]] std::optional<std::string_view> Value(std::string_view section, std::string_view key) const;
    [[nodiscard]] std::vector<std::string_view> KeyNames(std::string_view section) const;
    [[nodiscard]] std::vector<std::string_view> SectionNames() const;

    // Whether a name or value stays on its line and reads back as what was written: no line
    // breaks, no ']' in a section, and a key that is not blank, holds no '=' and does not start
    // like a comment or a section header.
    [[nodiscard]] static bool IsWritableSection(std::string_view section);
    [[nodiscard]] static bool IsWritableKey(std::string_view key);
    [[nodiscard]] static bool IsWritableValue(std::string_view value);

    // The caller checks names and value with the IsWritable calls first.
    void SetValue(std::string_view section, std::string_view key, std::string_view value);
    void DeleteKey(std::string_view section, std::string_view key);
    void DeleteSection(std::string_view section);

private:
    enum class LineKind { Blank, Comment, Section, Key, Other };

    struct Line {
        size_t begin = 0;
        size_t end = 0; // before the line break
        size_t next = 0; // after the line break
        LineKind kind = LineKind::Other;
        std::string_view name; // section or key name, trimmed
        std::string_view value; // key value, trimmed and unquoted
    };

    void Parse();
    [[nodiscard]] Line Classify(size_t begin, size_t end, size_t next) const;
    [[nodiscard]] bool EndsWithLineBreak(const Line& line) const;
    [[nodiscard]] std::optional<size_t> FindSection(std::string_view section) const;
    [[nodiscard]] size_t SectionEnd(size_t header) const;
    [[nodiscard]] std::optional<size_t> FindKey(size_t header, std::string_view key) const;
    void InsertLineAfter(size_t index, const std::string& content);
    void AppendSection(std::string_view section, const std::string& content);
    void Replace(size_t begin, size_t end, const std::string& with);

    std::string m_text;
    std::vector<Line> m_lines;
    std::string m_lineBreak;
};

} // namespace platform
