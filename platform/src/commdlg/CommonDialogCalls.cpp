// The COMMDLG calls over FileDialog, and the extended error they leave behind.
#include "platform/CommonDialogs.h"

#include "commdlg/FileDialog.h"

namespace {

DWORD g_extendedError = 0;

BOOL RunFileDialog(OPENFILENAME* ofn, bool save)
{
    if (!ofn) {
        g_extendedError = CDERR_INITIALIZATION;
        return FALSE;
    }
    platform::commdlg::FileDialog dialog(*ofn, save);
    const BOOL chosen = dialog.Run();
    g_extendedError = dialog.Error();
    return chosen;
}

} // namespace

BOOL GetOpenFileName(OPENFILENAME* ofn)
{
    return RunFileDialog(ofn, false);
}

BOOL GetSaveFileName(OPENFILENAME* ofn)
{
    return RunFileDialog(ofn, true);
}

DWORD CommDlgExtendedError()
{
    return g_extendedError;
}
