/*
 * Shows a strip of controls for each channel of the output port in m_port and keeps controls and
 * song in step both ways. A WM_COMMAND goes through OnStripCommand to RunStripCommand, which
 * changes the track or channel setting and announces it; UM_SONGCHANGED leads to OnSongChanged,
 * which refreshes the controls. m_busy cuts this loop while a command runs. UM_TRANSPORT drives
 * the meters. RegisterMixerClasses has to run before OpenMixerWindow, which leaves the window
 * object in Objects().mixer until CloseMixerWindow deletes it.
 */
#include "sequencer/app/mixer/MixerWindow.h"

#include "sequencer/app/ChannelMoves.h"
#include "sequencer/app/SequencerObjects.h"
#include "sequencer/app/mixer/InfoDialog.h"
#include "sequencer/app/mixer/TrackNameTip.h"
#include "sequencer/app/mixer/VuControl.h"

#include "engine/Song.h"
#include "sequencer/core/SequencerClient.h"
#include "sequencer/core/SongChange.h"
#include "sequencer/core/Track.h"
#include "sequencer/core/TrackTable.h"
#include "sequencer/transport/TransportStart.h"

#include "controls/Fadro.h"
#include "engine/EngineClient.h"
#include "engine/EngineImports.h"
#include "platform/Bitmaps.h"
#include "platform/Input.h"
#include "platform/Painting.h"
#include "platform/SystemMetrics.h"
#include "platform/Resources.h"
#include "platform/Strings.h"
#include "platform/Windows.h"
#include "rack/ProgramInstance.h"
#include "rack/ResourceList.h"

#include <new>
#include <utility>

namespace {

constexpr int kClassNameSize = 20;
constexpr DWORD kChildStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
constexpr DWORD kSwitchStyle = CHKS_MOMENTARY | CHKS_THIN | CHKS_OUTLINE;
constexpr int16_t kMeterMaxInput = 7;
// Port n is command 512 + n. Strip ids start at (strip + 1) * 16, so strip 30 would still end at
// 511, but strip 31 would run into this range.
constexpr WPARAM kFirstPortCommand = 512;
constexpr WPARAM kPortField = 8;
constexpr int kPatchMin = 1;
constexpr int kPatchMax = 128;
// The slider counts from the top: position 0 is volume 127 and position 127 is volume 0.
constexpr int kVolumeTop = 127;
// A move of this many clocks or more between notices lights the meters with the last span only.
constexpr uint32_t kMeterJumpClocks = 1000;

// The meters' LED pictures by colour index: off red, yellow, green, unused, on red, yellow, green,
// unused, disabled; monochrome displays have one off and one on picture.
constexpr WORD kColourMeterBitmaps[kVuBitmapCount] = { 4609, 4610, 4611, 0, 4613, 4614, 4615, 0, 4853 };
constexpr WORD kMonoMeterBitmaps[kVuBitmapCount] = { 4612, 4612, 4612, 0, 4616, 4616, 4616, 0, 4612 };

struct ControlPlace {
    int x;
    int y;
    int width;
    int height;
};
// Indexed by control kind, with x counted from the strip's left edge, so a new kind needs its
// entry at the matching place.
constexpr ControlPlace kPlaces[kStripControls] = {
    { 4, 5, 24, 20 }, // Info
    { 4, 29, 24, 58 }, // meter
    { 4, 89, 24, 18 }, // Solo
    { 4, 107, 24, 18 }, // Mute
    { 4, 125, 24, 18 }, // Rec
    { 3, 147, 26, 16 }, // patch
    { 3, 167, 26, 96 }, // volume
};

TrackTable* Table()
{
    return TheSong().tracks;
}

void SendFont(HWND control)
{
    SendMessage(control, WM_SETFONT, Objects().font.value, 0);
}

bool IsSwitchCode(WORD code)
{
    return code == CN_CLICKED || code == CN_SHIFTRELEASED || code == CN_CTRLRELEASED;
}

} // namespace

MixerWindow::MixerWindow()
    : m_activity(kMeterJumpClocks)
{
    for (ChannelStrip& strip : m_strips)
        strip.controls.fill(HWND());
}

// Defined here, where VuControl and TrackNameTip are complete types, as the unique_ptr members
// need for deleting them.
MixerWindow::~MixerWindow() = default;

// The caller's class name and extended style are ignored: the name comes from the same resource
// string that RegisterMixerClasses registers. If the string is missing, the result is a null
// handle.
HWND MixerWindow::CreateWindowEx(LPCSTR, LPCSTR windowName, DWORD style, int x, int y, int width, int height,
    HWND parent, HMENU menuOrId, void* param, DWORD)
{
    char className[kClassNameSize] = {};
    if (!LoadString(ProgramInstance(), IDS_MIXER_CLASS, className, sizeof className))
        return HWND();
    return ObjectWindow::CreateWindowEx(className, windowName, style, x, y, width, height, parent, menuOrId, param, 0);
}

RECT MixerWindow::NameCell(int strip)
{
    const int x = strip * kStripPitch;
    return RECT { x + 4, 267, x + 28, 281 };
}

// A picture without an id stays a null handle, as do all of them when there is no resource list.
// The result is true even then, so it tells the caller nothing.
bool MixerWindow::LoadMeterBitmaps()
{
    ResourceList* resources = Objects().resources;
    const WORD* ids = Objects().colorDisplay ? kColourMeterBitmaps : kMonoMeterBitmaps;
    for (int i = 0; i < kVuBitmapCount; ++i)
        m_meterBitmaps[i] = (resources && ids[i]) ? resources->AddBitmap(MAKEINTRESOURCE(ids[i])) : HBITMAP();
    return true;
}

// A false result makes WM_CREATE return -1, which cancels the window. The bitmaps are loaded
// before the meters are made, since each VuControl is given the array. Strips start without a
// track (-1) until the first UM_SONGCHANGED looks them up.
bool MixerWindow::CreateStrips(HWND hwnd)
{
    LoadMeterBitmaps();
    m_stripCount = kMixerStrips;
    const HINSTANCE instance = ProgramInstance();
    for (int i = 0; i < kMixerStrips; ++i) {
        ChannelStrip& strip = m_strips[i];
        strip.track = -1;
        const int left = i * kStripPitch;
        const auto make = [&](int kind, LPCSTR className, LPCSTR text, DWORD style) {
            const ControlPlace& place = kPlaces[kind];
            strip.controls[kind] = CreateWindow(className, text, kChildStyle | style, left + place.x, place.y,
                place.width, place.height, hwnd, HMENU(StripControlId(i, kind)), instance, nullptr);
            return static_cast<bool>(strip.controls[kind]);
        };
        char number[8];
        wsprintf(number, "%d", i + 1);
        if (!make(kKindInfo, kChkClass, number,
                CHKS_EMBOSS | CHKS_CENTER | CHKS_MOMENTARY | CHKS_THIN | CHKS_OUTLINE | CHKS_NOLAMP))
            return false;
        SendFont(strip.controls[kKindInfo]);
        m_meters[i] = std::make_unique<VuControl>(kMeterMaxInput, m_meterBitmaps.data(), 1);
        const ControlPlace& meter = kPlaces[kKindMeter];
        strip.controls[kKindMeter] = m_meters[i]->CreateEx(nullptr, "", kChildStyle | VUS_VERTICAL, left + meter.x,
            meter.y, meter.width, meter.height, hwnd, HMENU(StripControlId(i, kKindMeter)), nullptr,
            WS_EX_TRANSPARENT);
        if (!strip.controls[kKindMeter])
            return false;
        if (!make(kKindSolo, kChkClass, "", kSwitchStyle) || !make(kKindMute, kChkClass, "", kSwitchStyle | CHKS_BLUE)
            || !make(kKindRec, kChkClass, "", kSwitchStyle | CHKS_RED))
            return false;
        if (!make(kKindPatch, kNumClass, "", NUMS_LED | NUMS_TEXTATMIN | NUMS_THINFRAME))
            return false;
        SendFont(strip.controls[kKindPatch]);
        SendMessage(strip.controls[kKindPatch], CM_SETMAX, 0, kPatchMax);
        SendMessage(strip.controls[kKindPatch], CM_SETMIN, 0, kPatchMin);
        if (!make(kKindVolume, kBitmapSliderClass, "", SLBS_VERTICAL))
            return false;
        SendMessage(strip.controls[kKindVolume], CM_SETRANGE, 0, MAKELONG(0, kVolumeTop));
    }
    EnableMeters();
    return true;
}

// Bit i of the mask stands for strip i: 0x0005 enables the meters of strips 0 and 2. A port that
// is out of range or has no entry in engOutPorts gives mask 0 and disables them all.
void MixerWindow::EnableMeters()
{
    const EngineShared& shared = EngShared();
    const bool open = shared.engOutPorts && m_port < shared.engOutPortCount && shared.engOutPorts[m_port];
    const WORD mask = open ? MapperChannelsOrAll() : WORD(0);
    for (int i = 0; i < m_stripCount; ++i)
        EnableWindow(m_strips[i].controls[kKindMeter], (mask & (1u << i)) != 0);
}

// Finds a track for an empty strip and returns its slot, or -1 when there is no table, no free
// slot or no new track. The track first moves to the strip's channel on its present port, then to
// m_port. Storing the slot in the strip is left to the caller.
int16_t MixerWindow::AssignStripTrack(int strip)
{
    TrackTable* table = Table();
    if (!table)
        return -1;
    const int16_t slot = table->FindFreeSlot();
    if (slot < 0)
        return -1;
    if (!table->At(slot) && !table->NewTrack(slot, false))
        return -1;
    const auto channel = static_cast<uint8_t>(strip);
    MoveTrackSetup(*table, slot, table->At(slot)->port, channel);
    MoveTrackSetup(*table, slot, m_port, channel);
    return slot;
}

// Ports count from 0, but the field shows them from 1. m_port must be set before the message is
// sent, because RefreshStrip searches by it. The change goes straight to this window and not
// through NotifySongChange, since another port is shown but the song stays the same.
void MixerWindow::SelectPort(HWND hwnd, uint16_t port)
{
    m_port = port;
    if (const HWND field = GetDlgItem(hwnd, static_cast<int>(kPortField)))
        SendMessage(field, CM_SETVALUE, 0, port + 1);
    SongChange change = MakeSongChange(-1, CHG_ALL);
    SendMessage(hwnd, UM_SONGCHANGED, 0, reinterpret_cast<LPARAM>(&change));
    EnableMeters();
}

void MixerWindow::OnStripCommand(HWND hwnd, WPARAM id, WORD code)
{
    const TrackTable* table = Table();
    const uint16_t portCount = table ? table->portCount : 0;
    if (id >= kFirstPortCommand && id - kFirstPortCommand < portCount) {
        SelectPort(hwnd, static_cast<uint16_t>(id - kFirstPortCommand));
        return;
    }
    if (id == kPortField && code == CN_VALUECHANGED) {
        const auto value = static_cast<int>(SendMessage(GetDlgItem(hwnd, static_cast<int>(kPortField)), CM_GETVALUE, 0, 0));
        SelectPort(hwnd, static_cast<uint16_t>(value - 1));
        return;
    }
    // Id 52 gives strip 52 / 16 - 1 = 2 and kind 52 % 16 = 4. The port field's id 8 would give
    // strip -1.
    const int strip = static_cast<int>(id / 16) - 1;
    const int kind = static_cast<int>(id % 16);
    if (strip < 0 || strip >= m_stripCount || kind >= kKindName || kind == kKindMeter)
        return;
    // While this is 1, OnSongChanged ignores notices, so a command's own announcements do not set
    // the control the user is working. Info, Solo and Rec clear it early in RunStripCommand, so
    // that their changes are shown at once.
    m_busy = 1;
    bool created = false;
    RunStripCommand(strip, kind, code, created);
    m_busy = 0;
    // `created` counts even if the command failed after the track was made, so the new track is
    // still announced. m_busy is 0 by now, so this window takes that notice too.
    if (!created)
        return;
    SendMessage(m_strips[strip].controls[kKindMeter], UM_RESETLEVELS, 0, 0);
    SongChange change = MakeSongChange(m_strips[strip].track, CHG_TRACK_ALL);
    NotifySongChange(change);
}

bool MixerWindow::RunStripCommand(int strip, int kind, WORD code, bool& created)
{
    TrackTable* table = Table();
    if (!table)
        return false;
    // Tested before AssignStripTrack, so that a code without a use makes no track. The volume
    // slider passes with whatever code it sends, so its first notice on an empty strip already
    // makes one; whether it moved is tested further down.
    const bool accepted = (kind == kKindInfo && code == CN_CLICKED) || (kind == kKindPatch && code == CN_VALUECHANGED)
        || kind == kKindVolume || ((kind == kKindSolo || kind == kKindMute || kind == kKindRec) && IsSwitchCode(code));
    if (!accepted)
        return false;
    int16_t index = m_strips[strip].track;
    if (index < 0) {
        index = AssignStripTrack(strip);
        if (index < 0)
            return false;
        // Kept in the strip at once, so the notices of the command find it; announced at the end.
        m_strips[strip].track = index;
        created = true;
    }
    const auto channel = static_cast<uint8_t>(strip);
    const HWND control = m_strips[strip].controls[kind];
    switch (kind) {
    case kKindInfo:
        m_busy = 0;
        RunInfoDialog(strip);
        return true;
    case kKindSolo: {
        m_busy = 0;
        const Track* track = table->At(index);
        if (!track)
            return false;
        // The new state is the opposite of the flag on the strip's own track, but the call names
        // the channel on m_port, not that track.
        table->SetChannelSolo(m_port, channel, !(track->flags & TRK_SOLO), code != CN_CTRLRELEASED, true);
        return true;
    }
    case kKindMute: {
        const Track* track = table->At(index);
        if (!track)
            return false;
        table->SetChannelMute(m_port, channel, !(track->flags & TRK_MUTE), false, true);
        return true;
    }
    case kKindRec: {
        m_busy = 0;
        if (!table->At(index) && !table->NewTrack(index, true))
            return false;
        const bool on = !(table->At(index)->flags & TRK_RECORD);
        // Called before the flag is set, so that it cannot take the new arming away.
        if (on)
            table->ClearRecordArm();
        Track* track = table->At(index);
        track->flags = static_cast<uint8_t>(on ? track->flags | TRK_RECORD : track->flags & ~TRK_RECORD);
        SongChange change = MakeSongChange(index, on ? CHG_RECORD : CHG_TRACK_ALL);
        NotifySongChange(change);
        return true;
    }
    // The field's value less one is the program: 1 to 128 give 0 to 127, and 0 wraps to 255 in the
    // byte. RefreshPatch adds the one again, so 255 becomes 0.
    case kKindPatch: {
        // Value 0 is the field's "-": no program.
        const auto program = static_cast<uint8_t>(SendMessage(control, CM_GETVALUE, 0, 0) - 1);
        if (!table->At(index) && !table->NewTrack(index, true))
            return false;
        const Track* track = table->At(index);
        ChannelSetting* setting = table->SettingsOf(track->port, track->channel);
        // The setting is found by port and channel, not by track, so tracks on the same channel
        // share it. It is written before the notice, as RefreshPatch reads it from the table; an
        // equal program sends no notice.
        if (setting && setting->program != program) {
            setting->program = program;
            NotifyChannelTracks(*table, track->port, track->channel, CHG_PROGRAM);
        }
        return true;
    }
    default: { // volume
        const Track* track = table->At(index);
        if (created && track) {
            // So that whatever the slider says next differs and is announced.
            if (ChannelSetting* setting = table->SettingsOf(track->port, track->channel))
                setting->volume = 0;
        }
        const bool moved = (code >= CN_MOVEDMIN && code <= CN_PAGEDNEXT) || code == CN_THUMBMOVE;
        if (!moved)
            return true;
        // Position 27 gives volume 100; RefreshVolume does the reverse.
        const auto volume = static_cast<uint8_t>(kVolumeTop - static_cast<int16_t>(SendMessage(control, CM_GETPOS, 0, 0)));
        if (!table->At(index) && !table->NewTrack(index, true))
            return false;
        track = table->At(index);
        ChannelSetting* setting = table->SettingsOf(track->port, track->channel);
        if (setting && setting->volume != volume) {
            setting->volume = volume;
            NotifyChannelTracks(*table, track->port, track->channel, CHG_VOLUME);
        }
        return true;
    }
    }
}

void MixerWindow::RunInfoDialog(int strip)
{
    InfoDialog dialog(static_cast<uint16_t>(strip), m_port);
    dialog.Run(MainWindow());
}

void MixerWindow::RefreshPatch(int strip)
{
    const TrackTable* table = Table();
    const Track* track = table ? table->At(m_strips[strip].track) : nullptr;
    if (!track)
        return;
    const ChannelSetting* setting = table->SettingsOf(track->port, track->channel);
    // A channel without a program shows "-".
    const auto shown = static_cast<uint8_t>((setting ? setting->program : 0) + 1);
    SendMessage(m_strips[strip].controls[kKindPatch], CM_SETVALUE, 0, shown);
}

// Without a setting the slider shows the volume a new ChannelSetting starts with; without a track
// it is left alone.
void MixerWindow::RefreshVolume(int strip)
{
    const TrackTable* table = Table();
    const Track* track = table ? table->At(m_strips[strip].track) : nullptr;
    if (!track)
        return;
    const ChannelSetting* setting = table->SettingsOf(track->port, track->channel);
    const int volume = setting ? setting->volume : ChannelSetting {}.volume;
    SendMessage(m_strips[strip].controls[kKindVolume], CM_SETPOS, static_cast<WPARAM>(kVolumeTop - volume), 0);
}

// Without a track the flags count as 0, so an empty strip shows all three switches off.
void MixerWindow::RefreshSwitches(int strip)
{
    const TrackTable* table = Table();
    const Track* track = table ? table->At(m_strips[strip].track) : nullptr;
    const uint8_t flags = track ? track->flags : 0;
    const ChannelStrip& controls = m_strips[strip];
    SendMessage(controls.controls[kKindMute], CM_SETSTATE, (flags & TRK_MUTE) ? 1 : 0, 0);
    SendMessage(controls.controls[kKindSolo], CM_SETSTATE, (flags & TRK_SOLO) ? 1 : 0, 0);
    SendMessage(controls.controls[kKindRec], CM_SETSTATE, (flags & TRK_RECORD) ? 1 : 0, 0);
}

// Looks up the strip's track again on m_port and stores it first, as the helpers called below read
// it from m_strips. An empty strip gets patch value 0 and slider position 127, which is volume 0.
void MixerWindow::RefreshStrip(int strip)
{
    const TrackTable* table = Table();
    ChannelStrip& controls = m_strips[strip];
    controls.track = table ? table->FindOnChannel(m_port, static_cast<uint8_t>(strip), -1) : int16_t(-1);
    SendMessage(controls.controls[kKindMeter], UM_RESETLEVELS, 0, 0);
    SendMessage(controls.controls[kKindPatch], CM_SETMAX, 0, kPatchMax);
    SendMessage(controls.controls[kKindPatch], CM_SETMIN, 0, kPatchMin);
    if (controls.track < 0) {
        SendMessage(controls.controls[kKindPatch], CM_SETVALUE, 0, 0);
        SendMessage(controls.controls[kKindVolume], CM_SETPOS, kVolumeTop, 0);
        RefreshSwitches(strip);
        return;
    }
    RefreshPatch(strip);
    RefreshVolume(strip);
    RefreshSwitches(strip);
}

// Track -1 stands for the whole song, and all strips are looked up again. Otherwise the track's
// channel picks the strip, and the bits of the mask choose what to refresh.
void MixerWindow::OnSongChanged(HWND hwnd, const SongChange& change)
{
    if (m_busy)
        return;
    if (!change.newSong && (change.mask & CHG_PORT))
        EnableMeters();
    if (change.track == -1) {
        for (int i = 0; i < m_stripCount; ++i)
            RefreshStrip(i);
        // Only the row of names needs painting, as the controls were set by messages.
        // OpenMixerWindow clears `repaint`, since a new window is painted anyway.
        if (change.repaint) {
            RECT row { 0, NameCell(0).top, kMixerStrips * kStripPitch + kCaptionColumnWidth, NameCell(0).bottom };
            InvalidateRect(hwnd, &row, TRUE);
        }
        return;
    }
    const TrackTable* table = Table();
    const Track* track = table ? table->At(change.track) : nullptr;
    if (!track || track->channel >= kMixerStrips)
        return;
    const int strip = track->channel;
    if (m_strips[strip].track < 0)
        m_strips[strip].track = change.track;
    if (change.mask & CHG_NAME) {
        const RECT cell = NameCell(strip);
        InvalidateRect(hwnd, &cell, TRUE);
    }
    if (change.mask & CHG_PROGRAM)
        RefreshPatch(strip);
    if (change.mask & CHG_VOLUME)
        RefreshVolume(strip);
    // A moved track leaves one strip and enters another, but the table tells only where it is now,
    // so this window sends itself a change for track -1 to look up all strips.
    if (change.mask & (CHG_CHANNEL | CHG_PORT)) {
        SongChange all = MakeSongChange(-1, CHG_ALL);
        SendMessage(hwnd, UM_SONGCHANGED, 0, reinterpret_cast<LPARAM>(&all));
    }
    if (change.mask & (CHG_MUTE | CHG_SOLO | CHG_RECORD))
        RefreshSwitches(strip);
}

void MixerWindow::ResetMeters()
{
    for (int i = 0; i < m_stripCount; ++i)
        SendMessage(m_strips[i].controls[kKindMeter], UM_RESETLEVELS, 0, 0);
}

// The meters are reset on a stop, and when the window is minimised or hidden while m_activity is
// still counting; otherwise a hidden window does nothing. Bit i of the mapper's channels decides
// whether strip i gets a level.
void MixerWindow::UpdateActivity(WPARAM code)
{
    const bool hidden = IsIconic(MainWindow()) || !IsWindowVisible(Window());
    if (code == UMT_STOP || (hidden && m_activity.Counting())) {
        ResetMeters();
        m_activity.Reset();
        return;
    }
    if (hidden)
        return;
    const WORD channels = MapperChannelsOrAll();
    int16_t levels[kActivityChannels] = {};
    if (!m_activity.Count(Table(), TheSong().transport.clock, channels, levels))
        return;
    for (int i = 0; i < m_stripCount; ++i) {
        if (channels & (1u << i))
            SendMessage(m_strips[i].controls[kKindMeter], UM_SETLEVELS, 1, reinterpret_cast<LPARAM>(&levels[i]));
    }
}

LRESULT MixerWindow::WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_CREATE:
        if (!CreateStrips(hwnd))
            return -1;
        break;
    case WM_DESTROY:
        m_tip.reset();
        break;
    case WM_PAINT:
        Paint(hwnd);
        return 0;
    case WM_ACTIVATEAPP:
        if (wParam)
            EnableMeters();
        break;
    // Child windows pass this message to their parent by default, so the help also follows the
    // mouse over the controls, where WM_MOUSEMOVE does not reach this window.
    case WM_SETCURSOR: {
        POINT point;
        GetCursorPos(&point);
        ScreenToClient(hwnd, &point);
        ShowPointHelp(hwnd, point);
        SetCursor(LoadCursor(HINSTANCE(), IDC_ARROW));
        return TRUE;
    }
    case WM_MOUSEMOVE:
        // The casts keep the coordinates signed: 0xFFFF is -1, not 65535.
        if (ShowPointHelp(hwnd, POINT { static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam)) }))
            return 0;
        break;
    case WM_RBUTTONDOWN:
        return 0;
    case WM_COMMAND:
        // The id fills wParam and the code sits in the high word of lParam, the 16-bit layout of
        // WM_COMMAND; Win32 puts the code in the high word of wParam.
        OnStripCommand(hwnd, wParam, HIWORD(lParam));
        return 0;
    case UM_SONGCHANGED:
        OnSongChanged(hwnd, *reinterpret_cast<const SongChange*>(lParam));
        return 0;
    case UM_TRANSPORT:
        UpdateActivity(wParam);
        return 0;
    default:
        break;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

BOOL RegisterMixerClasses()
{
    char className[kClassNameSize] = {};
    if (!LoadString(ProgramInstance(), IDS_MIXER_CLASS, className, sizeof className))
        return FALSE;
    return RegisterVuClass()
        && RegisterObjectClass(className, 0, HICON(), HCURSOR(), HBRUSH(static_cast<WORD>(COLOR_BTNFACE + 1)), nullptr,
               0, 0)
        != 0;
}

// True at once when a mixer is already open. The object goes into Objects().mixer only when its
// window exists and is deleted if that fails.
bool OpenMixerWindow(HWND mainWindow)
{
    if (Objects().mixer)
        return true;
    auto* mixer = new (std::nothrow) MixerWindow();
    if (!mixer)
        return false;
    RECT client;
    GetClientRect(mainWindow, &client);
    if (!mixer->Create(nullptr, "", WS_CHILD | WS_VISIBLE, 0, 0, client.right, kMixerHeight + 2, mainWindow, HMENU(),
            nullptr)) {
        delete mixer;
        return false;
    }
    Objects().mixer = mixer;
    // The strips have no tracks until this first change for the whole song looks them up.
    SongChange change = MakeSongChange(-1, CHG_ALL);
    change.repaint = 0;
    SendMessage(mixer->Window(), UM_SONGCHANGED, 0, reinterpret_cast<LPARAM>(&change));
    return true;
}

void CloseMixerWindow()
{
    // The shared pointer is cleared first, so that nothing called during DestroyWindow can reach
    // the mixer through it. The window goes before the object, whose WndProc still handles
    // WM_DESTROY.
    MixerWindow* mixer = std::exchange(Objects().mixer, nullptr);
    if (!mixer)
        return;
    if (IsWindow(mixer->Window()))
        DestroyWindow(mixer->Window());
    delete mixer;
}

HWND MixerHandle()
{
    const MixerWindow* mixer = Objects().mixer;
    // Null both without a mixer and when its window is already gone, so callers can test the
    // handle alone.
    return mixer && IsWindow(mixer->Window()) ? mixer->Window() : HWND();
}
