#pragma once
// The last recorded take until its user decides about it. It waits in a temporary wave file, which
// the master lists, until it is saved under a name or its user drops it; a take is never dropped
// without its user's word.

#include "SaveWave.h"

namespace fonotek {

class Take {
public:
    Take() = default;
    Take(const Take&) = delete;
    Take& operator=(const Take&) = delete;

    // Holds `clip` as the take, in place of the one before, which was decided about; answers its
    // temporary file, "" when none could be written.
    LPCSTR Hold(WaveClip clip);
    [[nodiscard]] bool Held() const { return !m_clip.data.empty(); }
    [[nodiscard]] bool Undecided() const { return Held() && !m_savedPath[0]; }
    // Where its user saved it, "" until then.
    [[nodiscard]] LPCSTR SavedPath() const { return m_savedPath; }

    // The save dialog; false when its user cancelled or the file could not be written.
    bool SaveAs(HWND owner);
    // Asks about an undecided take: Yes saves it, No drops it. False when its user cancelled.
    bool Decide(HWND owner);
    // Ends the take once it is decided about; its temporary file goes.
    void Release();
    // The desktop ends after the question: the temporary file goes, the decision stays.
    void DeleteFile();

private:
    WaveClip m_clip;
    char m_filePath[kFonotekPathSize] = "";
    char m_savedPath[kFonotekPathSize] = "";
};

} // namespace fonotek
