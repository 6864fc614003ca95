/*
 * Asks for a name, writes the clip there and reports a failed write itself. The caller's path
 * changes only after the file is written, so a false return leaves it as it was.
 */
#include "SaveWave.h"

#include "platform/CommonDialogs.h"
#include "platform/MessageBox.h"
#include "platform/Strings.h"

#include <cstdio>

namespace fonotek {

namespace {

    // Pairs of description and pattern; the literal's own closing null ends the list.
    constexpr char kFilter[] = "Wave Files (*.wav)\0*.wav\0All Files (*.*)\0*.*\0";

} // namespace

bool SaveWaveAs(HWND owner, const WaveClip& clip, char (&path)[kFonotekPathSize])
{
    char chosen[kFonotekPathSize] = "";
    OPENFILENAME ofn;
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = owner;
    ofn.lpstrFilter = kFilter;
    ofn.lpstrFile = chosen;
    ofn.nMaxFile = sizeof chosen;
    ofn.lpstrDefExt = "wav";
    ofn.Flags = OFN_PATHMUSTEXIST | OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY;
    if (!GetSaveFileName(&ofn))
        return false;
    if (!WriteWaveFile(chosen, clip)) {
        char text[kFonotekPathSize + 40];
        std::snprintf(text, sizeof text, "Disk Error writing file %s.", chosen);
        MessageBox(owner, text, kFonotekCaption, MB_ICONEXCLAMATION | MB_OK);
        return false;
    }
    lstrcpyn(path, chosen, sizeof path);
    return true;
}

} // namespace fonotek
