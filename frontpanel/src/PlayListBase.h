#pragma once
// What every player's play list shares: the items as strings in hidden list boxes of the panel
// (each ending with an empty end marker), the current item, the play mode and its lamps, the
// shuffle order, stepping by the mode, and the Next, Previous, list and Mode buttons.

#include "ShuffleOrder.h"

#include "platform/Messages.h"

#include <array>
#include <cstdint>
#include <set>
#include <string>

class PlayerEngine;

// Play modes.
inline constexpr uint16_t kModeNormal = 1;
inline constexpr uint16_t kModeShuffle = 2;
inline constexpr uint16_t kModePlayList = 4;
inline constexpr uint16_t kModeLoop = 8;
inline constexpr uint16_t kModeSingle = 16;

// The panel's private messages: show the item number, show a caption (lParam the text).
inline constexpr UINT UM_SHOWNUMBER = WM_USER + 1;
inline constexpr UINT UM_SHOWCAPTION = WM_USER + 2;
inline constexpr int kItemTextSize = 146;
inline constexpr int kLoadDone = 0;
inline constexpr int kLoadFailed = 1;
inline constexpr int kLoadCancelled = 2;

class PlayListBase {
public:
    PlayListBase(PlayerEngine* engine, HINSTANCE instance);
    virtual ~PlayListBase() = default;
    PlayListBase(const PlayListBase&) = delete;
    PlayListBase& operator=(const PlayListBase&) = delete;

    virtual BOOL Init(HWND panel);
    virtual void Close() { }
    virtual void NextMode(uint16_t& mode) = 0;
    virtual LRESULT Edit() = 0;
    virtual BOOL PlayResetsMode() = 0;
    virtual void ReplaceEntry(LPCSTR, LPCSTR) { }
    virtual void AppendEntry(LPCSTR) { }
    // 0 loaded, 1 failed or no current item, 2 cancelled by the engine program's user.
    virtual int LoadCurrent() = 0;
    virtual BOOL ClampCurrent();
    virtual LPCSTR DecorateCaption(LPSTR text, int, int) { return text; }
    virtual void DisplayName(LPSTR out, int size, LPCSTR item) = 0;
    virtual int Count();
    virtual BOOL HasStepButtons() { return 1; }
    virtual int DisplayNumber() = 0;
    virtual uint16_t DefaultMode() { return kModePlayList; }
    // A list drawn from a medium fills itself again when the medium becomes ready; 0.
    virtual int Rebuild() { return 0; }

    // The play-list part of a panel's dialog procedure.
    BOOL DlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    BOOL OnCommand(int id, WORD code);

    // The user asks to play, to step or for a list: items that failed to load are tried again.
    void ForgetFailedLoads() { m_failedLoads.clear(); }

    void SetMode(uint16_t mode);
    uint16_t GetMode() const { return m_mode; }

    // 0 when the step loaded an item (or started over), 1 when there was nothing to step to.
    int NextItem(BOOL byUser);
    int PreviousItem(BOOL byUser);
    int First();
    void Last();
    void SetCurrent(int index);
    void ResetCurrent();
    void FollowItem(int number, BOOL byDrive);

    // Item editing for the editors.
    void InsertItem(LPCSTR path, LPCSTR editorText, LPCSTR name);
    void SyncSelection();
    void DeleteAt(int index);
    void DeleteSelected();
    void Clear();
    void SaveBackup();
    void RestoreBackup();
    void FillEditorList();
    void GetItemText(int index, LPSTR out, int size);
    // Entry `index` of the editor's source list (the files, or the disc's tracks) becomes an item.
    virtual void AddFromSource(int, HWND) { }
    // Each selected entry of the source list, in order; every entry.
    void AddSelected(HWND source);
    void AddAll(HWND source);

    void SetEditorList(HWND list) { m_editorList = list; }
    void SetRandomSource(RandomSource random) { m_random = random; }
    int Current() const { return m_current; }
    HWND Panel() const { return m_panel; }
    HWND Paths() const { return m_paths; }
    HWND Names() const { return m_names; }
    ShuffleOrder& Order() { return m_order; }

protected:
    // Loads the current item; on failure the saved one comes back (and is loaded again unless
    // the failure was a cancel). The first load's result.
    int LoadOrRestore(int saved);
    void ShowLamps();
    void StepButton(bool forward);
    void EndButton(bool last);

    HWND m_editorList;
    HWND m_panel;
    HWND m_paths;
    HWND m_names;
    uint16_t m_mode;
    HINSTANCE m_instance;
    PlayerEngine* m_engine;
    int m_current = -1;
    LPCSTR m_recording = nullptr;
    HWND m_cdLengths;
    BOOL m_editorOpen = FALSE;
    HWND m_pathsBackup;
    HWND m_namesBackup;
    ShuffleOrder m_order;
    RandomSource m_random = &RuntimeRand15;
    HBITMAP m_next;
    HBITMAP m_previous;
    std::array<HBITMAP, 4> m_lampPictures {}; // the play-list, shuffle, loop and single lamps
    // Paths whose load failed since the user last asked to play, to step or for a list. Loading
    // one again before that only repeats the engine program's complaint: one request loads an
    // item several times.
    std::set<std::string> m_failedLoads;
};
