#pragma once
// The play list of the wave and MIDI players: items are files, loaded from and saved to a list
// file, picked and arranged in the list editor, and loaded into the engine program one at a time.

#include "PlayListBase.h"

#include "platform/CommonDialogs.h"
#include "platform/Files.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace cardmixer {
class CallbackSwitchGroup;
}

// The Auto switch hands its new state (0 or 1) to the kind's program-wide Auto flag.
using AutoSetter = void (*)(int16_t value);

class FilePlayList : public PlayListBase {
public:
    FilePlayList(PlayerEngine* engine, HINSTANCE instance);
    ~FilePlayList() override;

    void Close() override;
    void NextMode(uint16_t& mode) override { mode = kModePlayList; }
    LRESULT Edit() override;
    BOOL PlayResetsMode() override { return 1; }
    void ReplaceEntry(LPCSTR oldPath, LPCSTR newPath) override;
    void AppendEntry(LPCSTR path) override;
    int LoadCurrent() override;
    void DisplayName(LPSTR out, int size, LPCSTR item) override;
    int DisplayNumber() override { return m_current >= 0 ? m_current + 1 : -1; }
    void AddFromSource(int index, HWND dialog) override;

    // 1 when loaded (and the current item loaded), 0 otherwise. A path ending in '\' loads the
    // directory's files.
    virtual BOOL Load(HWND window, LPCSTR path);
    // Null: the list has no file.
    virtual void SetListFileName(LPCSTR path);
    virtual BOOL CanAudition() { return 1; }
    // Filters in the '|' form: description|patterns|...|
    virtual LPCSTR FileFilter() = 0;
    virtual LPCSTR ListFilter() = 0;
    // 1 when written, or when the user declined to overwrite the existing file; 0 otherwise.
    virtual BOOL Save(LPCSTR path);
    // List files have no header: every file is accepted and nothing is written.
    virtual BOOL ReadHeader(HFILE) { return 1; }
    virtual BOOL WriteHeader(std::string&) { return 1; }
    virtual int IniSection() = 0;
    virtual LPCSTR NameColumnText() { return "0"; }
    virtual BOOL AutoAuditionState() = 0;
    // Stops the engine; the setter of the kind's Auto flag.
    virtual AutoSetter AutoCallback() = 0;
    virtual LPCSTR DefaultExtension() = 0;
    virtual LPCSTR Caption() = 0;

    // Save, and "Could not save file." when it fails.
    BOOL SaveOrTell(HWND owner, LPCSTR path);
    BOOL LoadDialog(HWND owner);
    BOOL SaveDialog(HWND owner);
    // Offers to save unsaved changes.
    void AskSave();
    // The name and extension of a path; empty when it does not fit.
    static void ShortName(LPSTR out, int size, LPCSTR path);

    [[nodiscard]] LPCSTR ListFileName() const { return m_listFileName ? m_listFileName->c_str() : nullptr; }
    [[nodiscard]] BOOL Modified() const { return m_modified; }
    void SetModified(BOOL modified) { m_modified = modified; }

    // The list editor's and the file dialogs' hook procedures reach the list through this.
    static FilePlayList* Edited();
    BOOL EditorHook(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
    BOOL FileDialogHook(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);

protected:
    BOOL LoadDirectory(HWND window, LPCSTR directory);
    // The file list's entry as a full path; false (after telling the user) when it has none.
    bool FullPathOfListed(HWND files, int index, char (&path)[kItemTextSize]);
    void Audition(HWND dialog);
    void EditorInit(HWND dialog, const OPENFILENAME* ofn);
    void EditorEnd();
    BOOL EditorCommand(HWND dialog, int id, WORD code);
    void EditorButton(HWND dialog, int id);
    BOOL RunFileDialog(HWND owner, bool save, char (&file)[kItemTextSize]);
    // What the editor and the list file dialogs share: owner, instance, filter (type 1), buffers.
    OPENFILENAME DialogRecord(HWND owner, const std::string& filter, char (&file)[kItemTextSize],
        char (&title)[kItemTextSize], LPCSTR directory);
    // Back to the directory noted before a file dialog, and the dialog counts as closed.
    void ReturnTo(LPCSTR directory);

    BOOL m_modified = FALSE;
    std::optional<std::string> m_listFileName;
    BOOL m_fileDialogOpen = FALSE;
    // The last Save ended at the overwrite question without writing.
    BOOL m_overwriteDeclined = FALSE;
    std::optional<std::string> m_savedName;
    std::unique_ptr<cardmixer::CallbackSwitchGroup> m_autoSwitch;

private:
    void SendCaption();
};

// The list editor's hook (export 3) and the load and save dialogs' hook (export 4).
UINT ListEditHookProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
UINT PlayListFileHookProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
