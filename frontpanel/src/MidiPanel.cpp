/*
 * Fits the common player panel out for MIDI: a constant record gives the base class the dialog,
 * engine, list factory and pictures, and the overrides add the title font and the logo. The free
 * dialog procedure reaches the object through a file-wide pointer that the constructor sets. A
 * song's name passes from ShowItemName through SetSongTitle and DoubleAmpersands to the title
 * control.
 */
#include "MidiPanel.h"

#include "BrisantaIds.h"
#include "FrontPanel.h"
#include "PlayListKinds.h"

#include "rack/ResourceCache.h"

#include "platform/Bitmaps.h"
#include "platform/Dialogs.h"
#include "platform/Gdi.h"
#include "platform/Strings.h"
#include "platform/Windows.h"

namespace {

MidiPanel* g_midiPanel = nullptr;

constexpr PanelPicture kMidiPictures[] = {
    { 622, "SONG" },
    { 606, "MIN" },
    { 607, "SEC" },
    { IDC_MIDI_CHANNELS, "CHAN" },
    { IDC_PLAY_LAMP, "LEDPLAY" },
    { IDC_PAUSE_LAMP, "LEDPAUSE" },
    { 616, "COLON" },
};

constexpr int kTitleFontSize = 8;

std::unique_ptr<FilePlayList> MakeMidiList(PlayerEngine* engine, HINSTANCE instance)
{
    return std::make_unique<MidiPlayList>(engine, instance);
}

constexpr PlayerLook kMidiLook = { "MIDDLG", "MIDI", 4, kMidiEngine, &MakeMidiList, 931, true, kMidiPictures,
    std::size(kMidiPictures) };

} // namespace

std::string DoubleAmpersands(std::string_view text, LeadBytePredicate isLeadByte)
{
    std::string doubled;
    doubled.reserve(text.size() + 20);
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        doubled += c;
        // A lead byte at the very end has no partner and is copied alone. Plain text such as "R&B"
        // becomes "R&&B".
        if (isLeadByte(static_cast<BYTE>(c)) && i + 1 < text.size())
            doubled += text[++i];
        else if (c == '&')
            doubled += '&';
    }
    return doubled;
}

MidiPanel::MidiPanel(HINSTANCE instance)
    : PlayerPanel(instance, kMidiLook)
{
    g_midiPanel = this;
    // Without a cache both handles are null, and PaintExtra then skips the logo.
    ResourceCache* cache = FrontPanel().cache;
    m_gmLogo = cache ? cache->AddBitmap("GMLOGO") : HBITMAP();
    m_titleFont = cache ? cache->AddFont(kTitleFontSize, "Small Fonts", TRUE) : HFONT();
}

MidiPanel::~MidiPanel()
{
    if (g_midiPanel == this)
        g_midiPanel = nullptr;
}

DLGPROC MidiPanel::DialogProcAddress() { return &MidiPanelDlgProc; }

void MidiPanel::Dress()
{
    PlayerPanel::Dress();
    // The zero lParam sets the font without asking for a redraw.
    SendDlgItemMessage(Panel(), IDC_SONG_TITLE, WM_SETFONT, m_titleFont.value, 0);
}

void MidiPanel::Undress()
{
    SetPictures(false);
}

void MidiPanel::PaintExtra(HDC dc)
{
    BITMAP logo {};
    if (!m_gmLogo || !GetObject(m_gmLogo, sizeof logo, &logo))
        return;
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ previous = SelectObject(memory, m_gmLogo);
    BitBlt(dc, kGmLogoX, kGmLogoY, logo.bmWidth, logo.bmHeight, memory, 0, 0, SRCCOPY);
    // The logo must leave the memory DC before that DC is deleted.
    SelectObject(memory, previous);
    DeleteDC(memory);
}

void MidiPanel::SetSongTitle(LPCSTR text)
{
    const std::string title = DoubleAmpersands(text ? text : "", &IsDBCSLeadByte);
    SetDlgItemText(Panel(), IDC_SONG_TITLE, title.c_str());
}

BOOL MidiPanelDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // While no panel exists the pointer is null, and 0 leaves the message to the dialog manager.
    return g_midiPanel ? g_midiPanel->DlgProc(hwnd, msg, wParam, lParam) : 0;
}
