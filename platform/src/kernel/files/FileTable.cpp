/*
 * Hands out small integer handles for host descriptors, each handle being a slot index plus
 * kFirstHandle. Open fills the lowest free slot, Descriptor and Close go back from handle to slot
 * through SlotOf, and a closed slot stays in the vector for reuse. One mutex guards the vector.
 */
#include "kernel/files/FileTable.h"

#include "kernel/files/DosError.h"
#include "kernel/files/RegularFile.h"

#include <cerrno>

namespace platform {

FileTable& FileTable::Instance()
{
    static FileTable table;
    return table;
}

FileTable::OpenResult FileTable::Open(const std::filesystem::path& hostPath, int flags, mode_t createMode)
{
    // Held across the host open as well, so the slot found free is still free when it is filled.
    std::lock_guard lock(m_mutex);
    size_t slot = 0;
    while (slot < m_files.size() && m_files[slot].IsOpen())
        ++slot;
    // Checked before opening, so a full table never leaves a file created or truncated.
    if (slot >= kMaxOpenFiles)
        return { HFILE_ERROR, kDosTooManyOpenFiles };

    UniqueFd fd = OpenRegularFile(hostPath, flags, createMode);
    if (!fd.IsOpen())
        return { HFILE_ERROR, DosErrorFromErrno(errno, hostPath) };

    // Grown only after a successful open, so a failure adds no slot.
    if (slot == m_files.size())
        m_files.emplace_back();
    m_files[slot] = std::move(fd);
    return { static_cast<HFILE>(kFirstHandle + static_cast<HFILE>(slot)), 0 };
}

// Takes no lock itself; callers hold m_mutex.
std::optional<size_t> FileTable::SlotOf(HFILE handle) const
{
    if (handle < kFirstHandle)
        return std::nullopt;
    size_t slot = static_cast<size_t>(handle - kFirstHandle);
    if (slot >= m_files.size() || !m_files[slot].IsOpen())
        return std::nullopt;
    return slot;
}

int FileTable::Descriptor(HFILE handle) const
{
    std::lock_guard lock(m_mutex);
    std::optional<size_t> slot = SlotOf(handle);
    return slot ? m_files[*slot].Get() : -1;
}

bool FileTable::Close(HFILE handle)
{
    std::lock_guard lock(m_mutex);
    std::optional<size_t> slot = SlotOf(handle);
    return slot && m_files[*slot].Close();
}

} // namespace platform
