// Dropped files: the drop handle is a global memory block laid out as the original's, a header
// (offset of the names, the point, whether it was outside the client area) and the DOS paths
// one after another, each ended by a NUL, with an empty one at the end.

#include "platform/Shell.h"

#include "platform/Drives.h"
#include "platform/Memory.h"
#include "platform/Windows.h"
#include "user/CurrentWindows.h"

#include <cstring>
#include <string>
#include <string_view>

using namespace platform;

namespace {

// Four 16-bit fields. Blocks made here put the names right behind them, but readers go by
// namesOffset.
constexpr WORD kHeaderSize = 8;
// An index of this value asks for the number of files instead of a name.
constexpr UINT kCountQuery = 0xFFFF;

struct DropHeader {
    WORD namesOffset = kHeaderSize;
    SHORT x = 0;
    SHORT y = 0;
    WORD nonClient = 0;
};
// The header is copied to and from the block as raw bytes, so padding would shift its fields.
static_assert(sizeof(DropHeader) == kHeaderSize);

// The block's bytes while it is locked; unlocks when it goes.
class LockedDrop {
public:
    // The members are initialized in the order they are declared, and each uses the one before. A
    // failed lock leaves null bytes and size 0, which Valid rejects.
    explicit LockedDrop(HDROP drop)
        : m_block(drop.value)
        , m_bytes(static_cast<const char*>(GlobalLock(m_block)))
        , m_size(m_bytes ? GlobalSize(m_block) : 0)
    {
    }
    ~LockedDrop()
    {
        if (m_bytes)
            GlobalUnlock(m_block);
    }
    // A copy would unlock the block a second time.
    LockedDrop(const LockedDrop&) = delete;
    LockedDrop& operator=(const LockedDrop&) = delete;

    // Must hold before Header or Names is called, as both read the header without checking.
    [[nodiscard]] bool Valid() const { return m_bytes && m_size >= kHeaderSize; }
    [[nodiscard]] DropHeader Header() const
    {
        DropHeader h;
        std::memcpy(&h, m_bytes, sizeof h);
        return h;
    }
    // The names in order, each bounded by the block's end.
    [[nodiscard]] std::vector<std::string_view> Names() const
    {
        std::vector<std::string_view> names;
        size_t at = Header().namesOffset;
        // Stops at the empty name or at the block's end, whichever comes first. With names at
        // offset 8, "C:\A" has length 4, the next name starts at 13, and after another of 4 the
        // NUL at 18 ends the list. The views point into the locked block and must not outlive this
        // object.
        while (at < m_size && m_bytes[at] != '\0') {
            size_t length = strnlen(m_bytes + at, m_size - at);
            names.emplace_back(m_bytes + at, length);
            at += length + 1;
        }
        return names;
    }

private:
    HGLOBAL m_block;
    const char* m_bytes;
    size_t m_size;
};

} // namespace

void DragAcceptFiles(HWND hwnd, BOOL accept)
{
    DWORD exStyle = static_cast<DWORD>(GetWindowLong(hwnd, GWL_EXSTYLE));
    // Only the one bit changes; the other extended styles are written back as they were read.
    SetWindowLong(hwnd, GWL_EXSTYLE, static_cast<LONG_PTR>(accept ? exStyle | WS_EX_ACCEPTFILES : exStyle & ~WS_EX_ACCEPTFILES));
}

UINT DragQueryFile(HDROP drop, UINT index, LPSTR buffer, UINT size)
{
    LockedDrop locked(drop);
    if (!locked.Valid())
        return 0;
    std::vector<std::string_view> names = locked.Names();
    if (index == kCountQuery)
        return static_cast<UINT>(names.size());
    if (index >= names.size())
        return 0;
    std::string_view name = names[index];
    // Without a buffer the length is returned, not counting the NUL, so the caller has to allocate
    // one byte more.
    if (!buffer)
        return static_cast<UINT>(name.size());
    if (size == 0)
        return 0;
    // Room is kept for the NUL: a name of 8 characters with size 5 is cut to 4, and 4 is returned.
    size_t count = std::min<size_t>(name.size(), size - 1u);
    std::memcpy(buffer, name.data(), count);
    buffer[count] = '\0';
    return static_cast<UINT>(count);
}

BOOL DragQueryPoint(HDROP drop, POINT* point)
{
    LockedDrop locked(drop);
    if (!locked.Valid() || !point)
        return FALSE;
    DropHeader h = locked.Header();
    *point = POINT { h.x, h.y };
    // The point is filled in even when it lies outside the client area, so FALSE does not mean it
    // was left unset.
    return h.nonClient == 0;
}

// DropHostFiles does not free the block after posting it; the program that receives the handle
// ends its life here.
void DragFinish(HDROP drop) { GlobalFree(HGLOBAL(drop.value)); }

namespace platform {

bool DropHostFiles(POINT screen, const std::vector<std::filesystem::path>& paths)
{
    WindowManager& wm = CurrentWindows();
    Window* target = wm.WindowAtPoint(screen, {}, true);
    // Climbs from the window under the point to the nearest ancestor that accepts files, and gives
    // up after the top-level window.
    while (target && !(target->exStyle & WS_EX_ACCEPTFILES))
        target = wm.IsTopLevel(*target) ? nullptr : wm.ParentOf(*target);
    if (!target || paths.empty())
        return false;
    std::string names;
    for (const std::filesystem::path& path : paths) {
        char dos[kMaxDosPath + 1];
        // One path without a DOS name cancels the whole drop, before anything is allocated or
        // posted.
        if (!HostPathToDos(path, dos, sizeof dos))
            return false;
        names += dos;
        names += '\0';
    }
    // The extra NUL is the empty name at which the reader stops.
    names += '\0';
    RECT client = wm.ScreenClient(*target);
    DropHeader header;
    header.x = static_cast<SHORT>(screen.x - client.left);
    header.y = static_cast<SHORT>(screen.y - client.top);
    // The right and bottom edges count as outside. With a client area starting at 100, a drop at
    // 90 gives x = -10 and sets this flag.
    header.nonClient = screen.x < client.left || screen.x >= client.right || screen.y < client.top || screen.y >= client.bottom;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE, static_cast<DWORD>(kHeaderSize + names.size()));
    auto* bytes = static_cast<char*>(GlobalLock(block));
    if (!bytes)
        return false;
    std::memcpy(bytes, &header, sizeof header);
    std::memcpy(bytes + kHeaderSize, names.data(), names.size());
    GlobalUnlock(block);
    return PostMessage(target->handle, WM_DROPFILES, block.value, 0) != FALSE;
}

} // namespace platform
