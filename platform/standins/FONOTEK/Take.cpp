/*
 * Keeps the last recording in memory and, where possible, in a temporary file. A filled saved path
 * is what marks the take as decided; saving does not release it. Hold drops whatever was there, so
 * Decide has to come first.
 */
#include "Take.h"

#include "platform/Files.h"
#include "platform/MessageBox.h"
#include "platform/Strings.h"

namespace fonotek {

namespace {

    constexpr const char* kTempPrefix = "FON";
    constexpr const char* kQuestion = "The recording has not been saved.\nDo you want to save it?";

    void RemoveFile(LPCSTR path)
    {
        OFSTRUCT info {};
        OpenFile(path, &info, OF_DELETE);
    }

} // namespace

LPCSTR Take::Hold(WaveClip clip)
{
    Release();
    m_clip = std::move(clip);
    char temp[kFonotekPathSize];
    // Without a temporary file the clip is still held in memory and can be saved.
    if (!GetTempFileName(0, kTempPrefix, 0, temp))
        return m_filePath;
    if (WriteWaveFile(temp, m_clip))
        lstrcpyn(m_filePath, temp, sizeof m_filePath);
    else
        RemoveFile(temp);
    return m_filePath;
}

bool Take::SaveAs(HWND owner)
{
    return Held() && SaveWaveAs(owner, m_clip, m_savedPath);
}

bool Take::Decide(HWND owner)
{
    if (!Undecided())
        return true;
    switch (MessageBox(owner, kQuestion, kFonotekCaption, MB_ICONQUESTION | MB_YESNOCANCEL)) {
    case IDYES:
        // A cancelled dialog or failed write answers false, and the take stays undecided.
        return SaveAs(owner);
    case IDNO:
        Release();
        return true;
    default:
        return false;
    }
}

void Take::Release()
{
    DeleteFile();
    m_clip = WaveClip {};
    m_savedPath[0] = '\0';
}

void Take::DeleteFile()
{
    if (m_filePath[0])
        RemoveFile(m_filePath);
    m_filePath[0] = '\0';
}

} // namespace fonotek
