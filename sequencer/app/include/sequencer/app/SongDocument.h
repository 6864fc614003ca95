#pragma once
// The file side of the sequencer's one song: the path and format of its file, New, Open, Save and
// Save As with the save-changes question, the container test before reading, the file dialogs and
// the main window's caption. The song itself is the client block's; the reader and writer are the
// song file's.
//
// Task code only: it asks the user.

#include "platform/Types.h"

#include <cstdint>

class RecentFiles;
class Song;

inline constexpr UINT IDS_UNTITLED = 11326;
inline constexpr UINT IDS_SAVE_CHANGES = 11327;
inline constexpr UINT IDS_DISK_ERROR = 11354;
inline constexpr UINT IDS_CANNOT_FIND = 11355;
inline constexpr UINT IDS_FILE_FILTER = 11431;
inline constexpr UINT IDS_INVALID_DATA = 11440;
inline constexpr UINT IDS_UNKNOWN_TYPE = 11442;
inline constexpr UINT IDS_NO_MIDI_DATA = 11445;
inline constexpr UINT IDS_MUTED_NOT_SAVED = 11535;

// The main window's command that stops the transport before a new song.
inline constexpr WPARAM IDM_STOP_FOR_NEW = 14006;

inline constexpr size_t kDocumentPathSize = 144;

// Results
inline constexpr uint8_t DOC_OK = 0;
inline constexpr uint8_t DOC_ALREADY_OPEN = 1; // Save: the file is open already
inline constexpr uint8_t DOC_NOT_OPENED = 2; // no path, or the file could not be opened or created
inline constexpr uint8_t DOC_CANCELLED = 3;
inline constexpr uint8_t DOC_NOT_SONG = 6; // ReadFile: reported, the document is left as it was

// QuerySave answers
inline constexpr uint16_t QS_NOTHING = 1;
inline constexpr uint16_t QS_CANCELLED = 0;
inline constexpr uint16_t QS_SAVED = 6; // IDYES
inline constexpr uint16_t QS_NOT_SAVED = 7; // IDNO

class SongDocument {
public:
    SongDocument() = default;
    SongDocument(const SongDocument&) = delete;
    SongDocument& operator=(const SongDocument&) = delete;

    // Where loads and saves of named documents are listed; may stay null.
    void SetRecentFiles(RecentFiles* recent) { m_recent = recent; }

    void New(bool resetOnly);
    [[nodiscard]] uint16_t QuerySave(bool askForTemporary);
    uint8_t Save();
    uint8_t SaveAs(LPCSTR name);
    uint8_t OpenDialog();
    uint8_t Open(LPCSTR path, bool forced);
    void UpdateCaption();

    // Runs the open (saveMode false) or save dialog on the buffer of kDocumentPathSize characters.
    BOOL RunFileDialog(bool saveMode, LPSTR path);

    [[nodiscard]] LPCSTR Path() const { return m_path; }
    [[nodiscard]] LPCSTR Directory() const { return m_directory; }
    [[nodiscard]] LPCSTR Extension() const { return m_extension; }
    // The part of the path after its last backslash; empty without one.
    [[nodiscard]] LPCSTR FileTitle() const;
    [[nodiscard]] bool IsNamed() const;
    [[nodiscard]] bool IsTemporary() const;

    uint8_t format = 0; // kFormat... of the song file

private:
    uint8_t Load();
    uint8_t ReadFile();
    void SetPath(LPCSTR path);
    // The path and format an operation starts from, put back when it fails.
    void KeepPrevious();
    void RestorePrevious();
    void Close();
    // Untitled on the song just emptied, announced to every view, with nothing to save.
    void CloseOnEmptySong();
    void SplitPath();
    // The 11535 question when a track in use is silenced; false when the user cancelled.
    bool ConfirmMutedTracks();
    void NotifyNewSong();

    RecentFiles* m_recent = nullptr;
    char m_path[kDocumentPathSize] = {};
    char m_directory[140] = {};
    char m_extension[4] = {};
    char m_previousPath[kDocumentPathSize] = {};
    uint8_t m_previousFormat = 0;
    bool m_open = false;
};
