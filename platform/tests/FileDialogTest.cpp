/*
 * Drives the standard open and save dialogs through scripts and checks the path, offsets, flags
 * and error code they give back. Each test adjusts the shared request, queues its steps and then
 * makes the call, which runs the steps and returns when the dialog ends. Values read by a step go
 * into the test's local variables and are checked afterwards. FALSE may mean Cancel or a failure,
 * and CommDlgExtendedError tells the two apart. Refused names and malformed requests are tables of
 * cases run by parameterised tests.
 */
#include "FileDialogTestSupport.h"

#include "platform/Drives.h"
#include "platform/MessageBox.h"
#include "platform/Styles.h"
#include "platform/Windows.h"

#include <algorithm>
#include <cstring>
#include <ostream>

namespace platform::testing {
namespace {

    TEST_F(FileDialogTest, OpenTakesTheTypedNameInTheInitialFolder)
    {
        QueueFileDialogScript({ ChooseFile("SONG.MID") });
        ASSERT_TRUE(GetOpenFileName(&m_ofn));
        EXPECT_STREQ(m_file, "C:\\MUSIC\\SONG.MID");
        EXPECT_STREQ(m_title, "SONG.MID");
        // "C:\MUSIC\" has 9 characters, so the name starts at 9. "SONG." adds five, and the
        // extension starts at 14, after the dot.
        EXPECT_EQ(m_ofn.nFileOffset, 9);
        EXPECT_EQ(m_ofn.nFileExtension, 14);
        EXPECT_EQ(m_ofn.nFilterIndex, 1u);
        EXPECT_EQ(CommDlgExtendedError(), 0u);
    }

    TEST_F(FileDialogTest, CancelLeavesTheBufferAlone)
    {
        std::strcpy(m_file, "KEEP.MID");
        QueueFileDialogScript({ PressButton(IDCANCEL) });
        EXPECT_FALSE(GetOpenFileName(&m_ofn));
        EXPECT_STREQ(m_file, "KEEP.MID");
        // Zero marks a plain Cancel; a failed call leaves a code here.
        EXPECT_EQ(CommDlgExtendedError(), 0u);
    }

    TEST_F(FileDialogTest, WithoutAScriptOnVirtualTimeTheDialogIsCancelled)
    {
        // Nothing is queued, and the call must still return instead of waiting for a user.
        EXPECT_FALSE(GetSaveFileName(&m_ofn));
        EXPECT_EQ(CommDlgExtendedError(), 0u);
    }

    // As when a program goes on to a file dialog after its window went during a question.
    TEST_F(FileDialogTest, ADialogOpenedOnceTheTaskIsToldToQuitEndsAndTheQuitStays)
    {
        PostQuitMessage(3);
        EXPECT_FALSE(GetOpenFileName(&m_ofn));
        MSG msg;
        // GetMessage answers FALSE for a quit. The dialog has to leave it, with its code 3, or the
        // program's own loop would not learn that it should end.
        EXPECT_FALSE(GetMessage(&msg, HWND(), 0, 0));
        EXPECT_EQ(msg.wParam, 3);
    }

    TEST_F(FileDialogTest, TheListsFollowTheTypeFolderAndDrive)
    {
        std::vector<std::string> types, midi, riff, folders, drives;
        std::string folder;
        m_ofn.nFilterIndex = 0; // the first type
        // Steps run in order: the file list is read once under the first type and again after the
        // change, to show that it was refilled.
        QueueFileDialogScript(
            { ReadList(cmb1, types), ReadList(lst1, midi), ReadList(lst2, folders), ReadList(cmb2, drives),
                ReadText(stc1, folder), ChooseFileType(1), ReadList(lst1, riff), ChooseFile("TUNE.RMI") });
        ASSERT_TRUE(GetOpenFileName(&m_ofn));
        EXPECT_EQ(types, (std::vector<std::string> { "MIDI Files (*.MID)", "RIFF MIDI (*.RMI)", "All Files (*.*)" }));
        EXPECT_EQ(midi, std::vector<std::string> { "SONG.MID" });
        EXPECT_EQ(riff, std::vector<std::string> { "TUNE.RMI" });
        EXPECT_EQ(folders, (std::vector<std::string> { "[..]", "[SUB]" }));
        // Searched for instead of comparing the whole list, because other drives may be listed
        // too.
        EXPECT_NE(std::find(drives.begin(), drives.end(), "[-c-]"), drives.end());
        EXPECT_EQ(folder, "C:\\MUSIC");
        EXPECT_EQ(m_ofn.nFilterIndex, 2u);
    }

    TEST_F(FileDialogTest, NamesOfFoldersAndPatternsNavigate)
    {
        std::string inSub, backUp, pattern;
        std::vector<std::string> subFiles, texts;
        // A typed folder or pattern moves or filters the dialog and leaves it open, so the steps
        // after it can read the result. Only the last name, a plain file, ends it.
        QueueFileDialogScript({ ChooseFile("SUB"), ReadText(stc1, inSub), ReadList(lst1, subFiles), ChooseFile(".."),
            ReadText(stc1, backUp), ChooseFile("*.TXT"), ReadList(lst1, texts), ReadText(edt1, pattern),
            ChooseFile("NOTES.TXT") });
        ASSERT_TRUE(GetOpenFileName(&m_ofn));
        EXPECT_EQ(inSub, "C:\\MUSIC\\SUB");
        EXPECT_EQ(subFiles, std::vector<std::string> { "DEEP.MID" });
        EXPECT_EQ(backUp, "C:\\MUSIC");
        EXPECT_EQ(texts, std::vector<std::string> { "NOTES.TXT" });
        // The pattern stays in the name box after the list has been filtered.
        EXPECT_EQ(pattern, "*.TXT");
        EXPECT_STREQ(m_file, "C:\\MUSIC\\NOTES.TXT");
    }

    TEST_F(FileDialogTest, DoubleClickingAFolderAndPickingADriveMove)
    {
        // Drive D is a folder inside the one that stands for drive C, so no separate cleaning up
        // is needed.
        const std::filesystem::path driveD = m_desktop.DriveC() / "ELSEWHERE"; // removed with the desktop
        std::filesystem::create_directories(driveD);
        std::ofstream(driveD / "ON_D.MID") << "x";
        SetDriveRoot('D', driveD);
        // Makes a step that picks an entry by its exact text in a list box or a combo box. The
        // select message decides which kind of search is sent, and -1 starts it at the top.
        auto pick = [](int id, UINT select, const char* entry, WORD code) {
            return [=](HWND dialog) {
                const LRESULT index
                    = SendDlgItemMessage(dialog, id, select == LB_SETCURSEL ? LB_FINDSTRINGEXACT : CB_FINDSTRINGEXACT,
                        static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(entry));
                SendDlgItemMessage(dialog, id, select, static_cast<WPARAM>(index), 0);
                // Selecting by message does not notify the dialog, so the step sends WM_COMMAND
                // itself, with the control in the low word of lParam and the code in the high
                // word.
                SendMessage(dialog, WM_COMMAND, static_cast<WPARAM>(id),
                    MAKELPARAM(static_cast<WORD>(GetDlgItem(dialog, id)), code));
            };
        };
        std::string inSub, onD;
        std::vector<std::string> filesOnD;
        QueueFileDialogScript({ pick(lst2, LB_SETCURSEL, "[SUB]", LBN_DBLCLK), ReadText(stc1, inSub),
            pick(cmb2, CB_SETCURSEL, "[-d-]", CBN_SELCHANGE), ReadText(stc1, onD), ReadList(lst1, filesOnD),
            ChooseFile("ON_D.MID") });
        // The result is kept and drive D taken away before the assertion, which could leave the
        // test early with the drive still mapped.
        const BOOL chosen = GetOpenFileName(&m_ofn);
        SetDriveRoot('D', {});
        ASSERT_TRUE(chosen);
        EXPECT_EQ(inSub, "C:\\MUSIC\\SUB");
        EXPECT_EQ(onD, "D:\\");
        EXPECT_EQ(filesOnD, std::vector<std::string> { "ON_D.MID" });
        EXPECT_STREQ(m_file, "D:\\ON_D.MID");
    }

    TEST_F(FileDialogTest, AFolderInTheInitialNameIsWhereTheDialogOpens)
    {
        // The folder in the buffer wins over the initial folder, and the name box shows just the
        // last part.
        std::strcpy(m_file, "C:\\MUSIC\\SUB\\NEW.MID");
        std::string folder, name;
        QueueFileDialogScript({ ReadText(stc1, folder), ReadText(edt1, name), PressButton(IDOK) });
        ASSERT_TRUE(GetSaveFileName(&m_ofn));
        EXPECT_EQ(folder, "C:\\MUSIC\\SUB");
        EXPECT_EQ(name, "NEW.MID");
        EXPECT_STREQ(m_file, "C:\\MUSIC\\SUB\\NEW.MID");
    }

    TEST_F(FileDialogTest, TheDefaultExtensionIsAddedToABareName)
    {
        m_ofn.lpstrDefExt = "MID";
        QueueFileDialogScript({ ChooseFile("NEWSONG") });
        ASSERT_TRUE(GetSaveFileName(&m_ofn));
        EXPECT_STREQ(m_file, "C:\\MUSIC\\NEWSONG.MID");
        // The added extension is the default one, so the flag for a different extension stays
        // clear.
        EXPECT_EQ(m_ofn.Flags & OFN_EXTENSIONDIFFERENT, 0u);
    }

    // A name the dialog must not accept: save picks which dialog is run, and complaint is a part
    // of the message expected, not the whole of it.
    struct Refusal {
        const char* name;
        bool save;
        DWORD flags;
        const char* complaint;
    };

    // GoogleTest finds this by its name and uses it to describe a failing case, in place of the
    // raw bytes of the structure.
    void PrintTo(const Refusal& refusal, std::ostream* out)
    {
        *out << refusal.name << " with flags " << refusal.flags;
    }

    class FileDialogRefusalTest : public FileDialogTest, public ::testing::WithParamInterface<Refusal> { };

    TEST_P(FileDialogRefusalTest, ARefusedNameKeepsTheDialogUpWithAComplaint)
    {
        const Refusal& refusal = GetParam();
        m_ofn.Flags = refusal.flags;
        // Cancel can be pressed only if the refusal left the dialog open, and it is what ends the
        // call.
        QueueFileDialogScript({ ChooseFile(refusal.name), PressButton(IDCANCEL) });
        EXPECT_FALSE(refusal.save ? GetSaveFileName(&m_ofn) : GetOpenFileName(&m_ofn));
        // Has to be an ASSERT: the next line indexes the first box, which would not exist if none
        // was shown.
        ASSERT_EQ(m_desktop.MessageBoxes().size(), 1u);
        EXPECT_NE(m_desktop.MessageBoxes()[0].text.find(refusal.complaint), std::string::npos)
            << m_desktop.MessageBoxes()[0].text;
        EXPECT_STREQ(m_file, "");
    }

    // With OFN_FILEMUSTEXIST a missing folder is reported as a path, not as a file, so the folder
    // is checked first. The unknown drive Q is refused with no flags at all.
    INSTANTIATE_TEST_SUITE_P(Flags, FileDialogRefusalTest,
        ::testing::Values(Refusal { "MISSING.MID", false, OFN_FILEMUSTEXIST, "File not found" },
            Refusal { "C:\\NOWHERE\\X.MID", true, OFN_PATHMUSTEXIST, "Path does not exist" },
            Refusal { "C:\\NOWHERE\\X.MID", false, OFN_FILEMUSTEXIST, "Path does not exist" },
            Refusal { "Q:\\X.MID", false, 0, "not valid" }));

    // Characters no file name may hold: refused where a name is taken, wildcards included.
    INSTANTIATE_TEST_SUITE_P(Characters, FileDialogRefusalTest,
        ::testing::Values(Refusal { "X|Y<Z>", true, 0, "not valid" }, Refusal { "A\"B.MID", true, 0, "not valid" },
            Refusal { "C:\\MU>SIC\\X.MID", true, 0, "not valid" },
            Refusal { "A|B.MID SONG.MID", false, OFN_ALLOWMULTISELECT, "not valid" },
            Refusal { "A*B.MID SONG.MID", false, OFN_ALLOWMULTISELECT, "not valid" }));

    TEST_F(FileDialogTest, WithoutChecksAMissingFileIsChosen)
    {
        // Neither the folder nor the file exists, and with no flag asking for them the path is
        // returned as typed.
        QueueFileDialogScript({ ChooseFile("C:\\NOWHERE\\X.MID") });
        ASSERT_TRUE(GetOpenFileName(&m_ofn));
        EXPECT_STREQ(m_file, "C:\\NOWHERE\\X.MID");
    }

    TEST_F(FileDialogTest, OverwritingAsksAndNoKeepsTheDialogUp)
    {
        m_ofn.Flags = OFN_OVERWRITEPROMPT;
        // Answers are used in order: No for SONG.MID keeps the dialog open for another name, and
        // Yes for TUNE.RMI lets it end.
        m_desktop.QueueMessageBoxAnswer(IDNO);
        m_desktop.QueueMessageBoxAnswer(IDYES);
        QueueFileDialogScript({ ChooseFile("SONG.MID"), ChooseFile("TUNE.RMI") });
        ASSERT_TRUE(GetSaveFileName(&m_ofn));
        EXPECT_STREQ(m_file, "C:\\MUSIC\\TUNE.RMI");
        ASSERT_EQ(m_desktop.MessageBoxes().size(), 2u);
        EXPECT_EQ(m_desktop.MessageBoxes()[0].text, "C:\\MUSIC\\SONG.MID already exists.\nDo you want to replace it?");
        EXPECT_EQ(m_desktop.MessageBoxes()[0].style & MB_TYPEMASK, MB_YESNO);
    }

    TEST_F(FileDialogTest, ReadOnlyIsShownUnlessHiddenAndReportedWhenTicked)
    {
        BOOL shown = FALSE;
        // Both steps serve the two rounds below. The result goes to shown by reference, so each
        // round overwrites it.
        auto readVisibility = [&shown](HWND dialog) { shown = IsWindowVisible(GetDlgItem(dialog, chx1)); };
        auto tick = [](HWND dialog) { CheckDlgButton(dialog, chx1, 1); };
        QueueFileDialogScript({ readVisibility, tick, ChooseFile("SONG.MID") });
        ASSERT_TRUE(GetOpenFileName(&m_ofn));
        EXPECT_TRUE(shown);
        EXPECT_NE(m_ofn.Flags & OFN_READONLY, 0u);

        // Assigning the flags anew also clears the OFN_READONLY left by the first call. The hidden
        // box is ticked all the same, and the tick must not be reported.
        m_ofn.Flags = OFN_HIDEREADONLY;
        QueueFileDialogScript({ readVisibility, tick, ChooseFile("SONG.MID") });
        ASSERT_TRUE(GetOpenFileName(&m_ofn));
        EXPECT_FALSE(shown);
        EXPECT_EQ(m_ofn.Flags & OFN_READONLY, 0u);
    }

    TEST_F(FileDialogTest, ATooSmallBufferGetsTheSizeNeeded)
    {
        m_ofn.nMaxFile = 8;
        QueueFileDialogScript({ ChooseFile("SONG.MID") });
        EXPECT_FALSE(GetOpenFileName(&m_ofn));
        EXPECT_EQ(CommDlgExtendedError(), FNERR_BUFFERTOOSMALL);
        WORD needed = 0;
        std::memcpy(&needed, m_file, sizeof needed);
        // The path has 17 characters, and the terminator makes 18. The size is stored as a word in
        // the first two bytes of the buffer, in place of text.
        EXPECT_EQ(needed, 18);
    }

    // A way to spoil one part of a good request, with the error it must cause. The lambdas capture
    // nothing, so they convert to this plain function pointer.
    struct BadRequest {
        const char* what;
        void (*spoil)(OPENFILENAME&);
        DWORD error;
    };

    void PrintTo(const BadRequest& request, std::ostream* out)
    {
        *out << "bad " << request.what;
    }

    class FileDialogRequestTest : public FileDialogTest, public ::testing::WithParamInterface<BadRequest> { };

    // No script is queued. FALSE alone would look like a Cancel, so the error code is what proves
    // the request was turned down.
    TEST_P(FileDialogRequestTest, ABadRequestFailsBeforeAnyDialog)
    {
        GetParam().spoil(m_ofn);
        EXPECT_FALSE(GetOpenFileName(&m_ofn));
        EXPECT_EQ(CommDlgExtendedError(), GetParam().error);
    }

    // The last argument names each case after its what field, so that text must be unique and fit
    // for a test name: letters, digits or underscores.
    INSTANTIATE_TEST_SUITE_P(Requests, FileDialogRequestTest,
        ::testing::Values(BadRequest { "size", [](OPENFILENAME& o) { o.lStructSize = 76; }, CDERR_STRUCTSIZE },
            BadRequest { "buffer", [](OPENFILENAME& o) { o.lpstrFile = nullptr; }, CDERR_INITIALIZATION },
            BadRequest { "hook", [](OPENFILENAME& o) { o.Flags = OFN_ENABLEHOOK; }, CDERR_NOHOOK },
            BadRequest { "template",
                [](OPENFILENAME& o) {
                    // The flag asks for a template by name, and looking up that name is what has
                    // to fail.
                    o.Flags = OFN_ENABLETEMPLATE;
                    o.lpTemplateName = "NOSUCH";
                },
                CDERR_FINDRESFAILURE }),
        [](const auto& info) { return std::string(info.param.what); });

} // namespace
} // namespace platform::testing
