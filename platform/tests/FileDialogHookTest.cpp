/*
 * Runs the open and save dialogs with a hook function installed, with templates of the program's
 * own and with several files selected, and checks what reaches the caller. A test queues script
 * steps first, because the dialog call does not return until the dialog ends; the steps then run
 * in order inside it. The hook writes what it is sent to a log shared through a global pointer,
 * and flags in that log make it refuse OK or a name. The later tests use the plain fixture and no
 * hook.
 */
#include "FileDialogTestSupport.h"

#include "DialogTestSupport.h"
#include "TestWindow.h"
#include "platform/Drives.h"
#include "platform/Input.h"
#include "platform/Memory.h"
#include "platform/Resources.h"
#include "platform/Styles.h"
#include "platform/Tasks.h"
#include "platform/Windows.h"

#include <algorithm>
#include <cstring>

namespace platform::testing {
namespace {

    // What the hook saw, and the default extension it keeps in step with the type, as the
    // sequencer's hook does.
    struct HookLog {
        // One string for each message the hook records, in order of arrival, so a test can compare
        // the whole sequence.
        std::vector<std::string> events;
        // The structure received with WM_INITDIALOG. It should be the caller's own, since the hook
        // writes the new extension through it.
        OPENFILENAME* initParam = nullptr;
        // Makes the hook answer nonzero to the OK command, which stops the dialog before it looks
        // at the name.
        bool refuseOk = false;
        // Makes the hook answer nonzero to the file-ok message, which comes later, when the full
        // path is already made.
        bool refuseName = false;
    };
    // A hook is a plain function with no place for a context, so it finds the log here. It is set
    // while a FileDialogHookTest exists and null otherwise, and the hook uses it unchecked.
    HookLog* g_hookLog = nullptr;

    // Logs what it is sent and answers zero to let the dialog go on, nonzero to keep a message
    // from it. Its one lasting effect is on lpstrDefExt, which it rewrites when another type is
    // picked.
    UINT TypeFollowingHook(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam)
    {
        // In the order of the type list, and indexed by its selection: 0 gives MID, 1 gives RMI,
        // and the last adds no extension. Being static, the strings outlive the call that stores a
        // pointer to them.
        static constexpr const char* kExtensions[] = { "MID", "RMI", "" };
        if (msg == WM_INITDIALOG) {
            g_hookLog->initParam = reinterpret_cast<OPENFILENAME*>(lParam);
            g_hookLog->events.push_back("init");
            return TRUE;
        }
        // The number of a registered message is known only at run time, so it is looked up and
        // compared here.
        if (msg == RegisterWindowMessage(FILEOKSTRING)) {
            g_hookLog->events.push_back(std::string("file ok ") + reinterpret_cast<OPENFILENAME*>(lParam)->lpstrFile);
            return g_hookLog->refuseName;
        }
        if (msg != WM_COMMAND)
            return FALSE;
        // In the 16-bit layout the notification code is the high word of lParam and wParam is the
        // bare control id.
        const WORD code = HIWORD(lParam);
        if (wParam == edt1)
            return FALSE; // the edit's notifications come with every change of the name
        g_hookLog->events.push_back("command " + std::to_string(wParam) + " " + std::to_string(code));
        if (wParam == cmb1 && code == CBN_SELCHANGE) {
            const LRESULT type = SendDlgItemMessage(dialog, cmb1, CB_GETCURSEL, 0, 0);
            g_hookLog->initParam->lpstrDefExt = kExtensions[type];
        }
        if (wParam == 723)
            PostMessage(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
        return wParam == IDOK && g_hookLog->refuseOk;
    }

    class FileDialogHookTest : public FileDialogTest {
    protected:
        // Points the global at this test's log before any dialog can run, and starts from "MID" so
        // that a change made by the hook can be seen.
        FileDialogHookTest()
        {
            g_hookLog = &m_log;
            m_ofn.Flags = OFN_ENABLEHOOK | OFN_HIDEREADONLY;
            m_ofn.lpfnHook = TypeFollowingHook;
            m_ofn.lpstrDefExt = "MID";
        }
        ~FileDialogHookTest() override
        {
            g_hookLog = nullptr;
            // Only the tests with a custom template load the module, so there may be nothing to
            // free.
            if (m_module)
                FreeLibrary(m_module);
        }

        // The TESTMENU module's FILEPICK: the common ids, a list of its own (730) and a button (723).
        void UseCustomTemplate()
        {
            m_module = LoadLibrary("TESTMENU");
            // LoadLibrary reports failure with a value below 32. A failed ASSERT leaves just this
            // method, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop as well.
            ASSERT_GE(m_module.value, 32);
            m_ofn.hInstance = m_module;
            m_ofn.lpTemplateName = "FILEPICK";
            m_ofn.Flags |= OFN_ENABLETEMPLATE;
        }

        HookLog m_log;
        HINSTANCE m_module;
    };

    TEST_F(FileDialogHookTest, TheHookChangesTheDefaultExtensionWhenTheTypeChanges)
    {
        QueueFileDialogScript({ ChooseFileType(1), ChooseFile("NEWTUNE") });
        ASSERT_TRUE(GetSaveFileName(&m_ofn));
        EXPECT_EQ(m_log.initParam, &m_ofn);
        // 1136 is the type list with CBN_SELCHANGE, then 1 is OK. The file-ok path already ends in
        // RMI, so the hook's extension was used before the name was offered to it.
        EXPECT_EQ(m_log.events,
            (std::vector<std::string> { "init", "command 1136 1", "command 1 0", "file ok C:\\MUSIC\\NEWTUNE.RMI" }));
        EXPECT_STREQ(m_file, "C:\\MUSIC\\NEWTUNE.RMI");
        // The index in the structure counts from 1, the one given to ChooseFileType from 0.
        EXPECT_EQ(m_ofn.nFilterIndex, 2u);
    }

    // A hook that gives the focus to the dialog itself and answers FALSE: the dialog hands it on to
    // the file name, so what the user types lands there.
    UINT FocusingHook(HWND dialog, UINT msg, WPARAM, LPARAM)
    {
        if (msg == WM_INITDIALOG)
            SetFocus(dialog);
        return FALSE;
    }

    TEST_F(FileDialogHookTest, AHookThatFocusesTheDialogLeavesTheFocusInTheFileName)
    {
        m_ofn.lpfnHook = FocusingHook;
        HWND focus {};
        HWND name {};
        // Both handles are read while the dialog is up, since it is gone once the call returns.
        QueueFileDialogScript({ [&](HWND dialog) {
                                   focus = GetFocus();
                                   name = GetDlgItem(dialog, edt1);
                               },
            PressButton(IDCANCEL) });
        EXPECT_FALSE(GetSaveFileName(&m_ofn));
        // Without this, two null handles would compare equal and the test would pass for nothing.
        EXPECT_TRUE(name);
        EXPECT_EQ(focus, name);
    }

    TEST_F(FileDialogHookTest, AHookThatTakesOkKeepsTheDialogUp)
    {
        m_log.refuseOk = true;
        // OK stops at the hook, so no name is stored. No Cancel step is queued: the call still
        // ends with FALSE once the script runs out.
        QueueFileDialogScript({ ChooseFile("SONG.MID") });
        EXPECT_FALSE(GetOpenFileName(&m_ofn));
        EXPECT_STREQ(m_file, "");
    }

    TEST_F(FileDialogHookTest, AHookThatRefusesTheNameKeepsTheDialogUp)
    {
        m_log.refuseName = true;
        QueueFileDialogScript({ ChooseFile("SONG.MID"), PressButton(IDCANCEL) });
        EXPECT_FALSE(GetOpenFileName(&m_ofn));
        // Cancel comes last, so the dialog was still up after the refusal. The search below shows
        // that the name did get as far as the hook.
        EXPECT_EQ(m_log.events.back(), "command 2 0");
        EXPECT_NE(
            std::find(m_log.events.begin(), m_log.events.end(), "file ok C:\\MUSIC\\SONG.MID"), m_log.events.end());
    }

    TEST_F(FileDialogHookTest, HelpSendsTheRegisteredMessageToTheOwner)
    {
        const UINT helpMessage = RegisterWindowMessage(HELPMSGSTRING);
        HWND helpDialog;
        LPARAM helpParam = 0;
        // The owner answers the help message alone; an empty optional leaves the others to their
        // normal handling.
        TestWindow owner([&](HWND, UINT msg, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
            if (msg != helpMessage)
                return std::nullopt;
            helpDialog = HWND { static_cast<WORD>(wParam) };
            helpParam = lParam;
            return 0;
        });
        HWND shownDialog;
        m_ofn.hwndOwner = owner.Handle();
        m_ofn.Flags |= OFN_SHOWHELP;
        QueueFileDialogScript(
            { [&](HWND dialog) { shownDialog = dialog; }, PressButton(pshHelp), PressButton(IDCANCEL) });
        EXPECT_FALSE(GetOpenFileName(&m_ofn));
        // Registering the same text gives the same number, which ties the constant to the string
        // programs register.
        EXPECT_EQ(helpMessage, RegisterWindowMessage("COMMDLG_HELP"));
        EXPECT_TRUE(shownDialog);
        EXPECT_EQ(helpDialog, shownDialog);
        EXPECT_EQ(helpParam, reinterpret_cast<LPARAM>(&m_ofn));
    }

    TEST_F(FileDialogHookTest, ACustomTemplateWithAHookIsScriptedToPickAFile)
    {
        ASSERT_NO_FATAL_FAILURE(UseCustomTemplate());
        std::string caption;
        std::vector<std::string> ownList;
        QueueFileDialogScript({ ReadCaption(caption), ReadList(730, ownList), ChooseFileType(1),
            SaveScreenshotStep(ScreenshotPath("file-dialog-custom-template.png")), ChooseFile("NEWTUNE") });
        ASSERT_TRUE(GetSaveFileName(&m_ofn));
        EXPECT_EQ(caption, "Pick Songs");
        // The list with id 730 belongs to the template, and the dialog must not fill it as it does
        // its own.
        EXPECT_TRUE(ownList.empty());
        EXPECT_STREQ(m_file, "C:\\MUSIC\\NEWTUNE.RMI");
        EXPECT_EQ(m_log.events,
            (std::vector<std::string> { "init", "command 1136 1", "command 1 0", "file ok C:\\MUSIC\\NEWTUNE.RMI" }));
    }

    TEST_F(FileDialogHookTest, ACustomTemplatesOwnButtonReachesTheHookWhichCloses)
    {
        ASSERT_NO_FATAL_FAILURE(UseCustomTemplate());
        QueueFileDialogScript({ PressButton(723), ChooseFile("SONG.MID") });
        EXPECT_FALSE(GetOpenFileName(&m_ofn));
        // The close posted by the hook arrives as Cancel ahead of the next step, so ChooseFile
        // never gets to a file-ok event.
        EXPECT_EQ(m_log.events, (std::vector<std::string> { "init", "command 723 0", "command 2 0" }));
        EXPECT_STREQ(m_file, "");
    }

    TEST_F(FileDialogHookTest, ATemplateByHandleIsUsedAsItIs)
    {
        HINSTANCE module = LoadLibrary("TESTMENU");
        ASSERT_GE(module.value, 32);
        HRSRC found = FindResource(module, "FILEPICK", RT_DIALOG);
        const DWORD size = SizeofResource(module, found);
        // With OFN_ENABLETEMPLATEHANDLE, hInstance holds a memory block with the template instead
        // of a module. The resource is copied to such a block and unlocked before use, and both
        // block and module are released after the dialog has ended.
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
        std::memcpy(GlobalLock(block), LockResource(LoadResource(module, found)), size);
        GlobalUnlock(block);
        std::string caption;
        m_ofn.hInstance = HINSTANCE { block.value };
        m_ofn.Flags |= OFN_ENABLETEMPLATEHANDLE;
        QueueFileDialogScript({ ReadCaption(caption), ChooseFile("SONG.MID") });
        EXPECT_TRUE(GetOpenFileName(&m_ofn));
        EXPECT_EQ(caption, "Pick Songs");
        EXPECT_STREQ(m_file, "C:\\MUSIC\\SONG.MID");
        GlobalFree(block);
        FreeLibrary(module);
    }

    TEST_F(FileDialogTest, TheFolderChosenStaysCurrentUnlessNoChangeDirIsAsked)
    {
        for (DWORD flags : { DWORD { 0 }, OFN_NOCHANGEDIR }) {
            // Each round starts from the root, so the folder left by the first cannot decide the
            // second.
            ASSERT_TRUE(SetCurrentDosDirectory("C:\\"));
            m_ofn.Flags = flags;
            QueueFileDialogScript({ ChooseFile("SONG.MID") });
            ASSERT_TRUE(GetOpenFileName(&m_ofn));
            char folder[146] = {};
            GetCurrentDosDirectory(folder, sizeof folder);
            EXPECT_STREQ(folder, flags ? "C:\\" : "C:\\MUSIC");
        }
    }

    TEST_F(FileDialogTest, SeveralFilesComeBackAfterTheirFolder)
    {
        m_ofn.Flags = OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST;
        // The third type is all files; under the first, TUNE.RMI would not be listed and could not
        // be selected.
        m_ofn.nFilterIndex = 3;
        std::string typed;
        QueueFileDialogScript(
            { SelectListedFiles({ "SONG.MID", "TUNE.RMI" }), ReadText(edt1, typed), PressButton(IDOK) });
        ASSERT_TRUE(GetOpenFileName(&m_ofn));
        EXPECT_EQ(typed, "SONG.MID TUNE.RMI");
        EXPECT_STREQ(m_file, "C:\\MUSIC SONG.MID TUNE.RMI");
        // The folder takes 8 characters and a space follows, so the first name starts at 9.
        EXPECT_EQ(m_ofn.nFileOffset, 9);
    }

    TEST_F(FileDialogTest, OneFileOfAMultipleSelectionComesBackWhole)
    {
        m_ofn.Flags = OFN_ALLOWMULTISELECT;
        QueueFileDialogScript({ SelectListedFiles({ "SONG.MID" }), PressButton(IDOK) });
        ASSERT_TRUE(GetOpenFileName(&m_ofn));
        // A single name is joined to its folder with a backslash, even though several were
        // allowed.
        EXPECT_STREQ(m_file, "C:\\MUSIC\\SONG.MID");
    }

    TEST_F(FileDialogTest, ScreenshotsOfBothDialogs)
    {
        m_ofn.Flags = OFN_SHOWHELP;
        QueueFileDialogScript(
            { ChooseFileType(0), SaveScreenshotStep(ScreenshotPath("file-open-dialog.png")), PressButton(IDCANCEL) });
        EXPECT_FALSE(GetOpenFileName(&m_ofn));
        m_ofn.Flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
        // Gives the save dialog a name to show in its picture. The pictures are written, not
        // compared with anything.
        std::strcpy(m_file, "NEWSONG.MID");
        QueueFileDialogScript({ SaveScreenshotStep(ScreenshotPath("file-save-dialog.png")), PressButton(IDCANCEL) });
        EXPECT_FALSE(GetSaveFileName(&m_ofn));
        EXPECT_TRUE(std::filesystem::exists(ScreenshotPath("file-open-dialog.png")));
        EXPECT_TRUE(std::filesystem::exists(ScreenshotPath("file-save-dialog.png")));
    }

} // namespace
} // namespace platform::testing
