// FPHOST: the front panel for tests: plain units of two sizes beside the real wave player and,
// when FPHOST.INI [Host] "MIDI Player" is 1, the real MIDI player; each unit can refuse closing on
// request.

#include "HostRig.h"

#include "DoorAnimator.h"
#include "FrontPanel.h"
#include "FrontPanelMain.h"
#include "MainPanel.h"
#include "MidiPanel.h"
#include "RackApp.h"
#include "WavePanel.h"

#include "platform/Painting.h"
#include "platform/Profile.h"
#include "platform/Tasks.h"
#include "platform/Windows.h"

#include <array>
#include <memory>

namespace {

// Shared by the units, which read refuseClose from it, and by the tests, which get its address
// from FrontPanelRig and may change it while the panel runs.
HostRig g_rig;

// A unit with nothing but a border, for tests of the rack itself.
class PlainUnit : public RackUnit {
public:
    PlainUnit(HINSTANCE instance, LPCSTR templateName, LPCSTR name, WORD index)
        : RackUnit(instance)
        , m_name(name)
        , m_index(index)
    {
        m_templateName = templateName;
        // A dialog procedure is a plain function that gets no object, so each unit enters itself
        // in the slot its own Proc reads. Two units with one index would displace each other.
        s_units[index] = this;
    }
    // 0 means the unit stays open. The flag is read at each call, so a test can refuse one close
    // and allow the next.
    BOOL Close() override { return g_rig.refuseClose[m_index] ? 0 : RackUnit::Close(); }
    LPCSTR Name() override { return m_name; }
    WORD Index() override { return m_index; }
    // The index becomes a template argument, which gives each unit a separate function address.
    // The host makes plain units only with 1, 2 and 4, so the default case is 4.
    DLGPROC DialogProcAddress() override
    {
        switch (m_index) {
        case 1:
            return &Proc<1>;
        case 2:
            return &Proc<2>;
        default:
            return &Proc<4>;
        }
    }

protected:
    BOOL Paint(HWND hwnd)
    {
        PAINTSTRUCT paint;
        // BeginPaint also validates the window; without it Windows would keep sending WM_PAINT.
        HDC dc = BeginPaint(hwnd, &paint);
        PaintBorder(hwnd, dc);
        EndPaint(hwnd, &paint);
        return 0;
    }

private:
    template <int N>
    static BOOL Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
    {
        PlainUnit* unit = s_units[N];
        if (msg == WM_PAINT)
            return unit->Paint(hwnd);
        return unit->BaseDlgProc(hwnd, msg, wParam, lParam);
    }

    // Indexed directly by unit number, 0 to 4.
    static inline std::array<PlainUnit*, 5> s_units {};
    LPCSTR m_name;
    WORD m_index;
};

// The real player units, refusing to close on request and taking items from the tests.
template <class Panel>
class HostPlayer : public Panel {
public:
    explicit HostPlayer(HINSTANCE instance)
        : Panel(instance)
    {
    }
    BOOL Close() override { return g_rig.refuseClose[this->Index()] ? 0 : Panel::Close(); }
    BOOL DlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        switch (msg) {
        case UM_HOST_ADDITEM: {
            // The message carries only the pointer, so the sender must keep the string alive until
            // it has been handled.
            const auto* path = reinterpret_cast<LPCSTR>(lParam);
            this->List().InsertItem(path, path, path);
            return 1;
        }
        case UM_HOST_FIRST:
            this->List().First();
            return 1;
        case UM_HOST_SETMODE:
            this->List().SetMode(static_cast<uint16_t>(wParam));
            return 1;
        default:
            return Panel::DlgProc(hwnd, msg, wParam, lParam);
        }
    }
};

std::unique_ptr<RackUnit> HostUnit(int number, HINSTANCE instance)
{
    switch (number) {
    case 0:
        return std::make_unique<MainPanel>(instance);
    case 1:
        return std::make_unique<PlainUnit>(instance, "UNITA", "Mixer", 1);
    case 2:
        return std::make_unique<PlainUnit>(instance, "UNITB", "CD", 2);
    case 3: {
        auto wave = std::make_unique<HostPlayer<WavePanel>>(instance);
        // The caller gets ownership; the rig keeps only a plain pointer, which is valid as long as
        // the unit lives.
        g_rig.wave = wave.get();
        return wave;
    }
    default:
        // Without the setting the slot still gets a unit, and g_rig.midi stays null.
        if (!GetPrivateProfileInt("Host", "MIDI Player", 0, "FPHOST.INI"))
            return std::make_unique<PlainUnit>(instance, "UNITB", "MIDI", 4);
        auto midi = std::make_unique<HostPlayer<MidiPanel>>(instance);
        g_rig.midi = midi.get();
        return midi;
    }
}

HostRig* FrontPanelRig()
{
    // Copied at each call, so the caller sees the panel's present objects.
    g_rig.app = FrontPanel().app;
    g_rig.doors = FrontPanel().doors;
    return &g_rig;
}

} // namespace

QOR_PUBLIC int WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand)
{
    // Must come before RunFrontPanel, which has HostUnit fill in the player pointers; this also
    // clears refusals from an earlier run.
    g_rig = HostRig {};
    return RunFrontPanel(instance, previous, commandLine, showCommand, &HostUnit);
}

QOR_IMPORTS("FADRO");
QOR_EXPORTS({ 1, "RACKFRAMEWNDPROC", reinterpret_cast<const void*>(&RackFrameWndProc) },
    { 2, "FRONTPANELRIG", reinterpret_cast<const void*>(&FrontPanelRig) });
