#pragma once
// The desktop-wide table of open files behind the small DOS handles the programs hold.

#include "kernel/files/UniqueFd.h"
#include "platform/Files.h"

#include <filesystem>
#include <mutex>
#include <optional>
#include <sys/types.h>
#include <vector>

namespace platform {

class FileTable {
public:
    struct OpenResult {
        HFILE handle = HFILE_ERROR;
        UINT dosError = 0; // set when handle is HFILE_ERROR
    };

    [[nodiscard]] static FileTable& Instance();

    FileTable(const FileTable&) = delete;
    FileTable& operator=(const FileTable&) = delete;

    // Opens a host file with the given open(2) flags (close-on-exec added); refuses folders, pipes
    // and devices.
    [[nodiscard]] OpenResult Open(const std::filesystem::path& hostPath, int flags, mode_t createMode);

    // The descriptor behind a handle, or -1 when it is not open. Only the task holding the CPU
    // uses handles, so the descriptor stays valid until that task closes it.
    [[nodiscard]] int Descriptor(HFILE handle) const;

    [[nodiscard]] bool Close(HFILE handle);

private:
    FileTable() = default;

    // DOS keeps 0 to 4 for its standard devices; files start above them.
    static constexpr HFILE kFirstHandle = 5;
    static constexpr size_t kMaxOpenFiles = 250;

    [[nodiscard]] std::optional<size_t> SlotOf(HFILE handle) const;

    mutable std::mutex m_mutex;
    std::vector<UniqueFd> m_files; // slot i holds handle kFirstHandle + i
};

} // namespace platform
