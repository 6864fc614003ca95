#pragma once
// One run of the open or save dialog over the caller's OPENFILENAME: fills the controls, follows
// the user through types, folders and drives, checks the name chosen and writes the result back.

#include "platform/CommonDialogs.h"
#include "platform/testing/FileDialogScript.h"

#include <optional>
#include <string>
#include <vector>

namespace platform::commdlg {

class FileDialog {
public:
    FileDialog(OPENFILENAME& ofn, bool save);
    FileDialog(const FileDialog&) = delete;
    FileDialog& operator=(const FileDialog&) = delete;

    // The call's answer; CommDlgExtendedError's code is in Error() afterwards.
    [[nodiscard]] BOOL Run();
    [[nodiscard]] DWORD Error() const { return m_error; }

private:
    static BOOL Procedure(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
    [[nodiscard]] DWORD CheckRequest() const;
    [[nodiscard]] int RunDialog();
    BOOL OnMessage(UINT msg, WPARAM wParam, LPARAM lParam);
    BOOL OnInitDialog();
    void OnCommand(int id, WORD code);
    void OnScriptStep();
    UINT CallHook(UINT msg, WPARAM wParam, LPARAM lParam) const;

    void FillFileTypes();
    void SelectFileType(int index);
    void ShowFolder();
    void ListFiles();
    [[nodiscard]] bool ChangeFolder(const std::string& dosPath);
    [[nodiscard]] std::string ItemText(int id) const;
    [[nodiscard]] std::string SelectedFileNames() const;
    void OpenListedFolder(int id, UINT getSelection, UINT getText);
    void Complain(const std::string& name, const char* what) const;
    void OnOk();
    [[nodiscard]] bool AcceptSeveral(const std::string& text);
    [[nodiscard]] bool Accept(const std::string& fullPath);
    [[nodiscard]] bool WriteResult(const std::string& result, size_t nameOffset, bool single);
    void Finish(int result, DWORD error);

    OPENFILENAME& m_ofn;
    bool m_save;
    HWND m_dialog;
    std::vector<std::string> m_typePatterns; // per file type: "*.MID;*.RMI"
    std::vector<std::string> m_patterns; // what the file list shows: "*.MID", "*.RMI"
    std::optional<testing::FileDialogScript> m_script;
    size_t m_nextStep = 0;
    bool m_hookStarted = false;
    DWORD m_error = 0;
};

} // namespace platform::commdlg
