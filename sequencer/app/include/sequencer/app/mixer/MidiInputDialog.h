#pragma once
// The MIDI input device dialog: lists the input devices and "(None)", keeps the choice in the
// settings and reopens the MIDI devices so that it takes effect at once. While the object exists the
// main window leaves the devices to it.
//
// Window code only.

#include "sequencer/app/mixer/SequencerDialog.h"

#include <cstdint>

inline constexpr int IDC_INPUT_DEVICES = 750;
inline constexpr UINT IDS_NO_INPUT_DEVICE = 11369;

class MidiInputDialog : public SequencerDialog {
public:
    MidiInputDialog();
    ~MidiInputDialog() override;

    // Modal, owned by `owner`.
    int Run(HWND owner);

private:
    void OnInit(HWND dialog) override;
    void OnCommand(HWND dialog, int id, WORD code) override;
    void Store(HWND dialog);

    int16_t m_result = 0;
};
