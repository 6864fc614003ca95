/*
 * Keeps disc titles, track names and play lists as text in a private profile file, under a section
 * name made from the disc identifier. The title, name and play-list calls all go through
 * ReadString and WriteString, which build that section name anew on each call. A play list is
 * stored as decimal track numbers with a blank after each, and in memory becomes an array ended by
 * a zero track. Its text passes through a global-heap buffer, so both play-list calls give up with
 * 0 when that buffer cannot be had.
 */
#include "DiscDatabase.h"

#include "platform/Memory.h"
#include "platform/Profile.h"
#include "platform/Strings.h"

#include <cstring>

namespace DiscDatabase {

namespace {

    constexpr LPCSTR kFile = "Lyrodex.ini";
    constexpr LPCSTR kPlayListKey = "PlayList";
    constexpr int kPlayListChars = 1020;
    constexpr int kKeyChars = 26;

    struct Section {
        // The identifier prints as a signed decimal, padded with zeros to eight characters:
        // 0x00020000 gives "00131072". The longest value takes 11 characters, which the name has
        // room for.
        explicit Section(DWORD discId) { wsprintf(name, "%08ld", static_cast<long>(static_cast<int32_t>(discId))); }
        char name[16];
    };

    // A text buffer from the global heap, which may have none to give.
    class TextBuffer {
    public:
        // GHND zeroes the memory, so the text is an empty string until something is written;
        // WritePlayList relies on this when the list is empty.
        TextBuffer()
            : m_handle(GlobalAlloc(GHND, kPlayListChars))
            , m_text(m_handle ? static_cast<char*>(GlobalLock(m_handle)) : nullptr)
        {
        }
        ~TextBuffer()
        {
            if (m_handle) {
                GlobalUnlock(m_handle);
                GlobalFree(m_handle);
            }
        }
        TextBuffer(const TextBuffer&) = delete;
        TextBuffer& operator=(const TextBuffer&) = delete;
        char* Text() { return m_text; }

    private:
        HGLOBAL m_handle;
        char* m_text;
    };

    void CopyText(LPSTR out, int size, LPCSTR text)
    {
        if (size <= 0)
            return;
        std::strncpy(out, text, static_cast<size_t>(size - 1));
        out[size - 1] = '\0';
    }

    bool IsDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

int ReadString(DWORD discId, LPCSTR key, LPSTR out, int size)
{
    Section section(discId);
    return GetPrivateProfileString(section.name, key, "", out, size, kFile) > 0 ? 1 : 0;
}

int WriteString(DWORD discId, LPCSTR key, LPCSTR text)
{
    Section section(discId);
    return WritePrivateProfileString(section.name, key, text, kFile) ? 1 : 0;
}

int ReadDiscTitle(DWORD discId, LPSTR out, int size)
{
    int result = ReadString(discId, "DiscTitle", out, size);
    // The result stays 0 when the placeholder is filled in, so a caller can still tell it from a
    // stored title.
    if (size > 0 && out[0] == '\0')
        CopyText(out, size, "Untitled");
    return result;
}

int WriteDiscTitle(DWORD discId, LPCSTR text) { return WriteString(discId, "DiscTitle", text); }

int ReadTrackName(DWORD discId, int track, LPSTR out, int size)
{
    char key[kKeyChars];
    wsprintf(key, "Track%d", track);
    int result = ReadString(discId, key, out, size);
    if (size > 0 && out[0] == '\0') {
        char name[kKeyChars];
        wsprintf(name, "Untitled %d", track);
        CopyText(out, size, name);
    }
    return result;
}

int WriteTrackName(DWORD discId, int track, LPCSTR text)
{
    char key[kKeyChars];
    wsprintf(key, "Track%d", track);
    return WriteString(discId, key, text);
}

// Each number is a run of digits and one character after it; an empty run counts as 0, which ends
// the list for its users.
int ReadPlayList(DWORD discId, CdPlayListEntry* out)
{
    out[0] = CdPlayListEntry { 0, 0 };
    TextBuffer buffer;
    char* text = buffer.Text();
    if (!text)
        return 0;
    ReadString(discId, kPlayListKey, text, kPlayListChars);
    int count = 0;
    const char* at = text;
    while (*at != '\0' && count < kMaxPlayListEntries) {
        uint32_t value = 0; // the low byte is all that is kept, so wrapping loses nothing
        while (IsDigit(*at))
            value = value * 10 + static_cast<uint32_t>(*at++ - '0');
        // The last number may end at the terminator, which must not be stepped over.
        if (*at != '\0')
            ++at;
        out[count++] = CdPlayListEntry { 0, static_cast<uint8_t>(value) };
    }
    // At most 256 entries were stored, so this lands in the last of the 257 slots at the latest.
    out[count] = CdPlayListEntry { 0, 0 };
    return 1;
}

int WritePlayList(DWORD discId, const uint8_t* tracks)
{
    TextBuffer buffer;
    char* text = buffer.Text();
    if (!text)
        return 0;
    int length = 0;
    // Three-digit numbers could outgrow the buffer; what does not fit is left off.
    for (const uint8_t* track = tracks; *track != 0; ++track) {
        char number[8];
        int digits = wsprintf(number, "%d ", *track);
        // Reaching the size counts as full because the terminator needs a byte: of three-digit
        // numbers, four characters each, 254 fit (1016), and one more would reach 1020.
        if (length + digits >= kPlayListChars)
            break;
        std::memcpy(text + length, number, static_cast<size_t>(digits) + 1);
        length += digits;
    }
    WriteString(discId, kPlayListKey, text);
    return 1;
}

} // namespace DiscDatabase
