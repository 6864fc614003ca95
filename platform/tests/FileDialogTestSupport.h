#pragma once
// What the file dialog tests share: a test desktop with a small music folder on C:, an
// OPENFILENAME over its own buffers, and steps that read what the dialog shows.

#include "platform/CommonDialogs.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/testing/FileDialogScript.h"
#include "platform/testing/TestDesktop.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace platform::testing {

inline constexpr char kMusicFilter[] = "MIDI Files (*.MID)\0*.MID\0RIFF MIDI (*.RMI)\0*.RMI\0All Files (*.*)\0*.*\0";

class FileDialogTest : public ::testing::Test {
protected:
    FileDialogTest()
    {
        ClearFileDialogScripts();
        const std::filesystem::path music = m_desktop.DriveC() / "MUSIC";
        std::filesystem::create_directories(music / "SUB");
        for (const char* name : { "SONG.MID", "TUNE.RMI", "NOTES.TXT", "SUB/DEEP.MID" })
            std::ofstream(music / name) << "x";
        m_ofn.lStructSize = sizeof(OPENFILENAME);
        m_ofn.lpstrFilter = kMusicFilter;
        m_ofn.nFilterIndex = 1;
        m_ofn.lpstrFile = m_file;
        m_ofn.nMaxFile = sizeof m_file;
        m_ofn.lpstrFileTitle = m_title;
        m_ofn.nMaxFileTitle = sizeof m_title;
        m_ofn.lpstrInitialDir = "C:\\MUSIC";
    }
    ~FileDialogTest() override { ClearFileDialogScripts(); }

    // A step that copies the items of a list box (or, for a combo box, its items) into `items`.
    static FileDialogStep ReadList(int id, std::vector<std::string>& items)
    {
        return [id, &items](HWND dialog) {
            items.clear();
            const bool combo = id == cmb1 || id == cmb2;
            const LRESULT count = SendDlgItemMessage(dialog, id, combo ? CB_GETCOUNT : LB_GETCOUNT, 0, 0);
            for (LRESULT i = 0; i < count; ++i) {
                char text[160] = {};
                SendDlgItemMessage(dialog, id, combo ? CB_GETLBTEXT : LB_GETTEXT, static_cast<WPARAM>(i),
                    reinterpret_cast<LPARAM>(text));
                items.emplace_back(text);
            }
        };
    }

    static FileDialogStep ReadText(int id, std::string& text)
    {
        return [id, &text](HWND dialog) {
            char buffer[160] = {};
            GetDlgItemText(dialog, id, buffer, sizeof buffer);
            text = buffer;
        };
    }

    static FileDialogStep ReadCaption(std::string& text)
    {
        return [&text](HWND dialog) {
            char buffer[160] = {};
            GetWindowText(dialog, buffer, sizeof buffer);
            text = buffer;
        };
    }

    TestDesktop m_desktop;
    OPENFILENAME m_ofn;
    char m_file[146] = {};
    char m_title[146] = {};
};

} // namespace platform::testing
