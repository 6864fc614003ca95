#pragma once
// The desktop-wide table of drive folders and the current DOS directory, turning DOS paths into
// host paths and back.

#include "kernel/files/DosPath.h"

#include <array>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string_view>

namespace platform {

class DriveMap {
public:
    [[nodiscard]] static DriveMap& Instance();

    DriveMap(const DriveMap&) = delete;
    DriveMap& operator=(const DriveMap&) = delete;

    // An empty root unmaps the drive; a letter outside A-Z is ignored.
    void SetRoot(char drive, const std::filesystem::path& root);

    [[nodiscard]] bool SetCurrent(std::string_view dosPath);
    [[nodiscard]] DosPath Current() const;

    // The full form of a DOS path; nullopt when malformed, on an unmapped drive, or longer than
    // kMaxDosPath.
    [[nodiscard]] std::optional<DosPath> FullPath(std::string_view dosPath) const;

    // Looks each component up ignoring case; one that does not exist takes the UTF-8 form of its
    // ANSI name. Creates C:'s Windows, system and temporary folders
    // when they are missing, so C: is ready on first use.
    [[nodiscard]] std::optional<std::filesystem::path> ToHost(const DosPath& path);

    [[nodiscard]] std::optional<DosPath> ToDos(const std::filesystem::path& hostPath) const;

private:
    DriveMap();

    static constexpr size_t kDriveCount = 26;

    mutable std::mutex m_mutex;
    std::array<std::filesystem::path, kDriveCount> m_roots; // empty when unmapped
    DosPath m_current;
};

} // namespace platform
