/*
 * Ties the song in memory to a file path and format, and carries out new, open, save and the
 * question about unsaved changes. The open paths first let QuerySave() settle the old song, then
 * set the path and call Load(), which has ReadFile() test the container before it empties the
 * song. Saving runs through Save(), with SaveAs() changing the path first. One saved pair of path
 * and format lets a cancelled or failed operation go back, so KeepPrevious() must run before the
 * path changes. The song's modified flag decides whether a question is asked.
 */
#include "sequencer/app/SongDocument.h"

#include "sequencer/app/RecentFiles.h"
#include "sequencer/app/SequencerObjects.h"

#include "engine/Song.h"
#include "sequencer/core/MessageBoxes.h"
#include "sequencer/core/SequencerClient.h"
#include "sequencer/core/SettingsStore.h"
#include "sequencer/core/SongChange.h"
#include "sequencer/core/Track.h"
#include "sequencer/core/TrackTable.h"
#include "sequencer/songfile/ContainerTest.h"
#include "sequencer/songfile/SongFile.h"

#include "engine/EngineClient.h"

#include "platform/Files.h"
#include "platform/Input.h"
#include "platform/MessageBox.h"
#include "platform/Messages.h"
#include "platform/Resources.h"
#include "platform/Strings.h"
#include "platform/Windows.h"

#include <cstring>

namespace {

constexpr int kTitleChars = 128;

// The hourglass for the time of a file operation.
class WaitCursor {
public:
    // A null instance makes LoadCursor() fetch the system's own hourglass. The cursor shown before
    // is kept so that the destructor restores it on every return path, early ones included.
    WaitCursor()
        : m_previous(SetCursor(LoadCursor(HINSTANCE(), IDC_WAIT)))
    {
    }
    ~WaitCursor() { SetCursor(m_previous); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    HCURSOR m_previous;
};

// The destination must hold kDocumentPathSize characters. A null source gives an empty path, and a
// longer one is cut with its terminator in place.
void CopyPath(LPSTR destination, LPCSTR source)
{
    lstrcpyn(destination, source ? source : "", kDocumentPathSize);
}

HINSTANCE ProgramInstance()
{
    return SequencerClient()->instance;
}

} // namespace

// A path without a backslash gives an empty title, not the path itself. The result points into
// m_path and changes with it.
LPCSTR SongDocument::FileTitle() const
{
    LPCSTR slash = std::strrchr(m_path, '\\');
    return slash ? slash + 1 : "";
}

bool SongDocument::IsNamed() const
{
    return m_path[0] != '\0' && !IsTemporary();
}

// Relies on the extension that SplitPath() stored, and the comparison is case-sensitive. A
// temporary document has a path but does not count as named, so it is shown as untitled and kept
// out of the recent files.
bool SongDocument::IsTemporary() const
{
    return m_path[0] != '\0' && std::strcmp(m_extension, "TMP") == 0;
}

void SongDocument::SetPath(LPCSTR path)
{
    // The copy in between lets the argument point into m_path itself, since lstrcpyn() is not
    // meant for overlapping buffers.
    char copy[kDocumentPathSize];
    CopyPath(copy, path);
    CopyPath(m_path, copy);
    SplitPath();
}

// There is a single slot, so a second call overwrites what the first one kept.
void SongDocument::KeepPrevious()
{
    CopyPath(m_previousPath, m_path);
    m_previousFormat = format;
}

void SongDocument::RestorePrevious()
{
    SetPath(m_previousPath);
    format = m_previousFormat;
}

// Must run after each change of m_path, because the directory and extension are derived from it.
// C:\SONGS\TUNE.MID gives C:\SONGS and MID. Both are cleared first, so an empty path leaves no
// parts of the old one behind.
void SongDocument::SplitPath()
{
    m_directory[0] = '\0';
    m_extension[0] = '\0';
    LPCSTR slash = std::strrchr(m_path, '\\');
    if (!slash)
        return;
    const size_t directoryLength = std::min<size_t>(slash - m_path, sizeof m_directory - 1);
    std::memcpy(m_directory, m_path, directoryLength);
    m_directory[directoryLength] = '\0';
    LPCSTR dot = std::strchr(slash + 1, '.');
    if (dot) {
        std::strncpy(m_extension, dot + 1, sizeof m_extension - 1);
        m_extension[sizeof m_extension - 1] = '\0';
    }
}

void SongDocument::Close()
{
    m_open = false;
    m_path[0] = '\0';
    SplitPath();
}

void SongDocument::NotifyNewSong()
{
    SongChange change = MakeSongChange(-1, CHG_ALL);
    change.newSong = 1;
    NotifySongChange(change);
}

void SongDocument::CloseOnEmptySong()
{
    Close();
    UpdateCaption();
    NotifyNewSong();
    // Cleared after the notification, so a listener that marks the song while it refreshes does
    // not leave the empty song modified.
    TheSong().modified = 0;
}

// With resetOnly the path, format and views stay as they are. ReadFile() needs that, because it
// still reads from the path and Load() notifies the views later.
void SongDocument::New(bool resetOnly)
{
    WaitCursor wait;
    // SendMessage() returns only after the main window has handled the command, so the stop comes
    // before the song data is reset.
    if (HWND main = MainWindow())
        SendMessage(main, WM_COMMAND, IDM_STOP_FOR_NEW, 0);
    TheSong().Reset();
    if (!resetOnly)
        CloseOnEmptySong();
}

uint16_t SongDocument::QuerySave(bool askForTemporary)
{
    Song& song = TheSong();
    if (!song.modified)
        return QS_NOTHING;
    char title[kTitleChars];
    if (IsNamed()) {
        lstrcpyn(title, FileTitle(), sizeof title);
    } else if (IsTemporary() && !askForTemporary) {
        // A temporary document is written without a question. Save() clears the modified flag only
        // for a named document, so it stays set here.
        Save();
        return QS_NOTHING;
    } else {
        LoadString(ProgramInstance(), IDS_UNTITLED, title, sizeof title);
    }
    uint16_t answer = QS_NOT_SAVED;
    switch (MessageBoxFormat(MainWindow(), MB_ICONQUESTION | MB_YESNOCANCEL, IDS_SAVE_CHANGES, title)) {
    case IDCANCEL:
        answer = QS_CANCELLED;
        break;
    case IDYES:
        // A save that fails or is cancelled counts as cancelling the whole operation, so the
        // caller does not replace a song that was not written.
        if ((IsNamed() ? Save() : SaveAs(nullptr)) != DOC_OK) {
            answer = QS_CANCELLED;
        } else {
            UpdateCaption();
            answer = QS_SAVED;
        }
        break;
    default:
        break;
    }
    // Answering no also clears the flag: the changes are given up, and a second query does not ask
    // again.
    song.modified = answer == QS_CANCELLED ? 1 : 0;
    return answer;
}

// Returns false only when the user cancels. The question concerns the two MIDI file formats and is
// skipped when the setting has muted tracks written too. The first used track that is not audible
// triggers it, so it appears once per save however many are muted.
bool SongDocument::ConfirmMutedTracks()
{
    if (format != kFormatStandard && format != kFormatRiff)
        return true;
    if (ReadSettingInt(CFG_WRITE_MUTED_TRACKS, 0) != 0)
        return true;
    const TrackTable* table = TheSong().tracks;
    if (!table)
        return true;
    for (int16_t i = 0; i <= table->highest; ++i) {
        const Track* track = table->At(i);
        if (track && track->IsUsed() && !(track->flags & TRK_AUDIBLE))
            return MessageBoxId(MainWindow(), IDS_MUTED_NOT_SAVED, MB_ICONINFORMATION | MB_OKCANCEL, MBO_SUPPRESSIBLE)
                != IDCANCEL;
    }
    return true;
}

uint8_t SongDocument::Save()
{
    // Without a path, or with a format above kFormatRiff, a name is asked for first. SaveAs() then
    // calls back here with the new path.
    if (m_path[0] == '\0' || format > kFormatRiff)
        return SaveAs(nullptr);
    WaitCursor wait;
    if (!ConfirmMutedTracks())
        return DOC_CANCELLED;
    // Set only while Load() is reading, so a save that arrives in the middle cannot write over the
    // file being read.
    if (m_open) {
        MessageBoxFormat(MainWindow(), MB_ICONEXCLAMATION, IDS_DISK_ERROR, m_path);
        return DOC_ALREADY_OPEN;
    }
    // The writer makes the file itself and leaves an earlier one untouched when it cannot, so the
    // file is never emptied here before the song is known to be written.
    const uint8_t result = SaveSongFile(m_path, format, TheSong());
    if (result == SAVE_OK) {
        if (IsNamed()) {
            if (m_recent)
                m_recent->Add(m_path);
            TheSong().modified = 0;
        }
        return DOC_OK;
    }
    MessageBoxFormat(MainWindow(), MB_ICONEXCLAMATION, IDS_DISK_ERROR, m_path);
    // Other writer codes pass through unchanged, so callers should compare with DOC_OK and not
    // expect only DOC_ values.
    return result == SAVE_NOT_CREATED ? DOC_NOT_OPENED : result;
}

uint8_t SongDocument::SaveAs(LPCSTR name)
{
    KeepPrevious();
    if (name) {
        // The dialog writes straight into m_path, which is why the path is split again below and
        // why a cancel restores the kept one.
        SetPath(name);
    } else if (!RunFileDialog(true, m_path)) {
        RestorePrevious();
        return DOC_CANCELLED;
    }
    SplitPath();
    const uint8_t result = Save();
    // Nothing was written under the new name, so the document keeps the one it had.
    if (result != DOC_OK)
        RestorePrevious();
    return result;
}

uint8_t SongDocument::OpenDialog()
{
    KeepPrevious();
    if (QuerySave(false) == QS_CANCELLED)
        return DOC_CANCELLED;
    // The choice goes into its own buffer, so cancelling the dialog leaves the current path alone.
    char chosen[kDocumentPathSize] = {};
    if (!RunFileDialog(false, chosen))
        return DOC_CANCELLED;
    SetPath(chosen);
    return Load();
}

uint8_t SongDocument::Open(LPCSTR path, bool forced)
{
    if (!path || path[0] == '\0')
        return DOC_NOT_OPENED;
    // A name relative to the current directory becomes its full path, which the caption, the save
    // question and the recent files show.
    OFSTRUCT info;
    // OF_PARSE only fills in the structure and opens nothing. If it fails, the name is used as
    // given.
    if (OpenFile(path, &info, OF_PARSE) != HFILE_ERROR)
        path = info.szPathName;
    KeepPrevious();
    // Opening the document that is already loaded does nothing unless forced, which reads it again
    // from disk.
    if (!forced && std::strcmp(path, m_path) == 0)
        return DOC_OK;
    if (QuerySave(false) == QS_CANCELLED)
        return DOC_CANCELLED;
    SetPath(path);
    if (OpenFile(m_path, &info, OF_EXIST) == HFILE_ERROR) {
        MessageBoxFormat(MainWindow(), MB_ICONEXCLAMATION, IDS_CANNOT_FIND, m_path);
        RestorePrevious();
    }
    format = kFormatStandard;
    const uint8_t result = Load();
    // Load() has just cleared the flag. Setting it again for a temporary file makes the next
    // QuerySave() act on it.
    if (m_path[0] != '\0' && !IsNamed())
        TheSong().modified = 1;
    return result;
}

uint8_t SongDocument::Load()
{
    WaitCursor wait;
    const HFILE file = _lopen(m_path, OF_READ);
    if (file == HFILE_ERROR) {
        RestorePrevious();
        return DOC_NOT_OPENED;
    }
    m_open = true;
    uint8_t result = ReadFile();
    _lclose(file);
    m_open = false;
    // ReadFile() returns DOC_ and LOAD_ codes in one value, so this branch relies on LOAD_OK being
    // equal to DOC_OK.
    if (result == DOC_OK) {
        NotifyNewSong();
        if (IsNamed() && m_recent)
            m_recent->Add(m_path);
        TheSong().modified = 0;
        UpdateCaption();
    } else if (result == DOC_NOT_SONG) {
        // The song was not touched in this case and the user has already been told, so the old
        // path returns and the caller sees success.
        RestorePrevious();
        result = DOC_OK;
    } else {
        // The reader emptied the song: every view must drop the tracks it showed.
        CloseOnEmptySong();
    }
    return result;
}

uint8_t SongDocument::ReadFile()
{
    BufReader reader(m_path);
    if (reader.IsOpen()) {
        // Tested before the reset below, so a file that holds no song leaves the current one in
        // memory.
        switch (RunContainerTest(reader, format)) {
        case ContainerKind::NoMidiData:
            MessageBoxFormat(MainWindow(), MB_ICONINFORMATION, IDS_NO_MIDI_DATA, FileTitle());
            return DOC_NOT_SONG;
        case ContainerKind::UnknownType:
            format = kFormatTesting;
            MessageBoxFormat(MainWindow(), MB_ICONEXCLAMATION, IDS_UNKNOWN_TYPE, FileTitle());
            return DOC_NOT_SONG;
        case ContainerKind::Midi:
            break;
        }
    }
    New(true);
    // Remembered because format is passed to LoadSongFile() and the RIFF kind must outlast that
    // call.
    const bool riff = format == kFormatRiff;
    uint8_t result = LoadSongFile(reader, TheSong(), format);
    if (riff)
        format = kFormatRiff;
    if (result != LOAD_OK) {
        // Drops whatever part of the song was read before the failure. Load() then closes the
        // document.
        New(true);
        if (result == LOAD_INVALID)
            MessageBoxFormat(MainWindow(), MB_ICONEXCLAMATION, IDS_INVALID_DATA, FileTitle());
    }
    return result;
}

void SongDocument::UpdateCaption()
{
    const HWND main = MainWindow();
    if (!main)
        return;
    char title[kTitleChars];
    if (IsNamed())
        lstrcpyn(title, FileTitle(), sizeof title);
    else
        LoadString(ProgramInstance(), IDS_UNTITLED, title, sizeof title);
    // Room for the longest title, the product name and the three characters between them; the
    // terminators counted in both sizes more than cover the one needed.
    char caption[kTitleChars + sizeof kProductName + 3];
    wsprintf(caption, "%s - %s", kProductName, title);
    SetWindowText(main, caption);
}
