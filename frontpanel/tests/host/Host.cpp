// FPHOST: the front panel with stand-in units for tests: plain units of two sizes and a wave
// player built from the engine, play list and transport, each able to refuse closing on request.

#include "HostRig.h"

#include "DoorAnimator.h"
#include "FrontPanel.h"
#include "FrontPanelMain.h"
#include "MainPanel.h"
#include "PlayListKinds.h"
#include "RackApp.h"
#include "SlaveEngine.h"
#include "Transport.h"

#include "platform/Painting.h"
#include "platform/Tasks.h"
#include "platform/Windows.h"

#include <array>
#include <memory>

namespace {

HostRig g_rig;

class PlainUnit : public RackUnit {
public:
    PlainUnit(HINSTANCE instance, LPCSTR templateName, LPCSTR name, WORD index)
        : RackUnit(instance)
        , m_name(name)
        , m_index(index)
    {
        m_templateName = templateName;
        s_units[index] = this;
    }
    BOOL Close() override { return g_rig.refuseClose[m_index] ? 0 : RackUnit::Close(); }
    LPCSTR Name() override { return m_name; }
    WORD Index() override { return m_index; }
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

    static inline std::array<PlainUnit*, 5> s_units {};
    LPCSTR m_name;
    WORD m_index;
};

class WaveUnit : public RackUnit {
public:
    explicit WaveUnit(HINSTANCE instance)
        : RackUnit(instance)
        , m_engine(kWaveEngine)
        , m_list(&m_engine, instance)
        , m_transport(TRUE, &m_engine, &m_list, RAKS_STOPPED, TRUE)
    {
        m_templateName = "PLAYER";
        s_unit = this;
        g_rig.engine = &m_engine;
        g_rig.list = &m_list;
        g_rig.transport = &m_transport;
    }

    BOOL Open(HWND frame, int top) override
    {
        if (!RackUnit::Open(frame, top))
            return 0;
        if (!m_engine.Start(Panel())) {
            RackUnit::Close();
            return 0;
        }
        return 1;
    }
    BOOL Close() override
    {
        if (g_rig.refuseClose[3] || !m_engine.Shutdown())
            return 0;
        return RackUnit::Close();
    }
    LPCSTR Name() override { return "Wav"; }
    WORD Index() override { return 3; }
    DLGPROC DialogProcAddress() override { return &Proc; }

private:
    static BOOL Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
    {
        WaveUnit* unit = s_unit;
        unit->m_transport.DlgProc(hwnd, msg, wParam, lParam);
        unit->m_list.DlgProc(hwnd, msg, wParam, lParam);
        switch (msg) {
        case UM_SHOWCAPTION:
            if (DoorAnimator* doors = FrontPanel().doors)
                doors->SetCaption(reinterpret_cast<LPCSTR>(lParam));
            return 1;
        case UM_HOST_ADDITEM: {
            const auto* path = reinterpret_cast<LPCSTR>(lParam);
            unit->m_list.InsertItem(path, path, path);
            return 1;
        }
        case UM_HOST_FIRST:
            unit->m_list.First();
            return 1;
        case WM_PAINT: {
            PAINTSTRUCT paint;
            HDC dc = BeginPaint(hwnd, &paint);
            unit->PaintBorder(hwnd, dc);
            EndPaint(hwnd, &paint);
            return 0;
        }
        default:
            return unit->BaseDlgProc(hwnd, msg, wParam, lParam);
        }
    }

    static inline WaveUnit* s_unit = nullptr;
    SlaveEngine m_engine;
    DatPlayList m_list;
    Transport m_transport;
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
    case 3:
        return std::make_unique<WaveUnit>(instance);
    default:
        return std::make_unique<PlainUnit>(instance, "UNITB", "MIDI", 4);
    }
}

HostRig* FrontPanelRig()
{
    g_rig.app = FrontPanel().app;
    g_rig.doors = FrontPanel().doors;
    return &g_rig;
}

} // namespace

QOR_PUBLIC int WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand)
{
    g_rig = HostRig {};
    return RunFrontPanel(instance, previous, commandLine, showCommand, &HostUnit);
}

QOR_IMPORTS("FADRO");
QOR_EXPORTS({ 1, "RACKFRAMEWNDPROC", reinterpret_cast<const void*>(&RackFrameWndProc) },
    { 2, "FRONTPANELRIG", reinterpret_cast<const void*>(&FrontPanelRig) });
