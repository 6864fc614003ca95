#pragma once
// Unit 4 of the rack, the MIDI player: the panel "MIDDLG" on the sequencer run as its engine
// program, its file list and transport, the channel meter's labels, the GM logo and the current
// song's title.

#include "BrisantaIds.h"
#include "PlayerPanel.h"

#include <string>
#include <string_view>

// The GM logo's place on the panel.
inline constexpr int kGmLogoX = 72;
inline constexpr int kGmLogoY = 61;

// Whether a byte starts a two-byte character.
using LeadBytePredicate = BOOL (*)(BYTE byte);

// The text with every '&' doubled so a control shows it literally; walked by characters, so the
// second byte of a two-byte character is copied as it is, even when it equals '&'.
[[nodiscard]] std::string DoubleAmpersands(std::string_view text, LeadBytePredicate isLeadByte);

class MidiPanel : public PlayerPanel {
public:
    explicit MidiPanel(HINSTANCE instance);
    ~MidiPanel() override;

    DLGPROC DialogProcAddress() override;
    void SetSongTitle(LPCSTR text);

protected:
    void Dress() override;
    void Undress() override;
    void PaintExtra(HDC dc) override;
    void ShowItemName(LPCSTR text) override { SetSongTitle(text); }

private:
    HBITMAP m_gmLogo;
    HFONT m_titleFont;
};

// The panel's dialog procedure (export 9).
BOOL MidiPanelDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
