#pragma once
// A full DOS path held as its drive letter and the components below the drive's root.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class DosPath {
public:
    [[nodiscard]] static DosPath Root(char drive);

    // Resolves text against the current directory: "X:\a" from X:'s root, "X:a" from the current
    // directory when it lies on X: (else X:'s root), "\a" from the current drive's root, "a" from
    // the current directory. Either slash separates; "." and ".." are resolved, ".." stopping at
    // the root. nullopt for empty text or a drive part that is not a letter.
    [[nodiscard]] static std::optional<DosPath> Parse(std::string_view text, const DosPath& current);

    [[nodiscard]] char Drive() const { return m_drive; }
    [[nodiscard]] const std::vector<std::string>& Components() const { return m_components; }

    // "C:\" for a root, "C:\A\B" below it.
    [[nodiscard]] std::string ToString() const;

private:
    DosPath(char drive, std::vector<std::string> components);
    void Append(std::string_view relative);

    char m_drive;
    std::vector<std::string> m_components;
};

} // namespace platform
