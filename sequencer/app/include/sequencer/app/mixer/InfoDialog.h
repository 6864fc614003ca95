#pragma once
// The Info dialog of a mixer strip: the tracks of one MIDI channel, to rename them, transpose them by
// octaves and semitones and choose the channel's patch from the names in genmidi.ini. Transpose and
// patch are heard at once; Cancel takes them back, OK keeps them with the names.
//
// Window code only.

#include "sequencer/app/mixer/SequencerDialog.h"

#include <cstdint>
#include <vector>

inline constexpr WORD kInfoDialogTemplate = 4006;
inline constexpr int kPatchNameSize = 50;

// Ids of the dialog's items.
inline constexpr int IDC_INFO_PATCHES = 760;
inline constexpr int IDC_INFO_TRACKS = 761;
inline constexpr int IDC_INFO_NAME = 764;
inline constexpr int IDC_INFO_OCTAVE = 765;
inline constexpr int IDC_INFO_SEMITONE = 766;

#pragma pack(push, 1)
struct InfoEntry {
    int16_t track = -1;
    char name[kPatchNameSize] = {};
    int16_t initialOctave = 0;
    int16_t initialSemitone = 0;
    int16_t octave = 0; // -10..10
    int16_t semitone = 0; // -11..11
};
#pragma pack(pop)
static_assert(sizeof(InfoEntry) == 60);

// A transpose in octaves and semitones, both truncated toward zero (-13 is -1 and -1).
struct TransposeSplit {
    int16_t octave;
    int16_t semitone;
};
[[nodiscard]] TransposeSplit SplitTranspose(int8_t transpose);
// Back to semitones, kept within a signed byte.
[[nodiscard]] int8_t JoinTranspose(int octave, int semitone);

class InfoDialog : public SequencerDialog {
public:
    InfoDialog(uint16_t channel, uint16_t port);

    // Modal, owned by `owner`; the dialog's result.
    int Run(HWND owner);

    [[nodiscard]] const std::vector<InfoEntry>& Entries() const { return m_entries; }
    [[nodiscard]] int16_t Current() const { return m_current; }

private:
    void OnInit(HWND dialog) override;
    void FillPatches(HWND dialog);
    void OnCommand(HWND dialog, int id, WORD code) override;
    void OnOk(HWND dialog);
    void OnCancel(HWND dialog);
    void OnTrackSelection(HWND dialog, WORD code);
    void OnNameEdit(HWND dialog, WORD code);
    void OnTranspose(HWND dialog);
    void ShowEntry(HWND dialog);
    void SendProgram(uint8_t program) const;

    uint16_t m_channel;
    uint16_t m_port;
    int16_t m_current = 0; // -1 = none
    std::vector<InfoEntry> m_entries;
};
