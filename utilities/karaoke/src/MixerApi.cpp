/*
 * Looks the mixer functions up by name at run time and keeps their addresses in one table that the
 * forwarders call through. BindMixerApi fills that table on its first call and has to run before
 * the forwarders, which don't bind by themselves and fall back to their failure answer while there
 * is no table. OpenMixer goes through the whole start: bind and count the devices, read the
 * capabilities of device 0, open it into g_program. ResetMixerApi drops the table so that the next
 * bind searches again.
 */
#include "MixerApi.h"

#include "Croona.h"
#include "platform/MessageBox.h"
#include "platform/Tasks.h"

#include <array>
#include <memory>

namespace croona {

namespace {

// Each value is the index of its name in kNames and of its address in the table, so both lists
// must keep the same order: kOpen is 3 and kNames[3] is "mixerOpen".
enum Entry { kGetNumDevs, kGetDevCaps, kGetID, kOpen, kClose, kMessage, kGetLineInfo, kGetLineControls, kGetDetails, kSetDetails };
constexpr const char* kNames[] = { "mixerGetNumDevs", "mixerGetDevCaps", "mixerGetID", "mixerOpen", "mixerClose",
    "mixerMessage", "mixerGetLineInfo", "mixerGetLineControls", "mixerGetControlDetails", "mixerSetControlDetails" };

using MixerProcTable = std::array<FARPROC, std::size(kNames)>;

std::unique_ptr<MixerProcTable> g_table;
// Remembers a failed search too: when this is true and g_table is null, BindMixerApi answers 0
// without looking again.
bool g_tried = false;

template <class Fn> Fn Proc(Entry entry) { return g_table ? reinterpret_cast<Fn>((*g_table)[entry]) : nullptr; }

HINSTANCE MixerModule()
{
    HINSTANCE mmsystem = GetModuleHandle("MMSYSTEM");
    if (mmsystem && GetProcAddress(mmsystem, "mixerGetNumDevs"))
        return mmsystem;
    // MSMIXMGR is only taken when another program loaded it.
    HINSTANCE manager = GetModuleHandle("MSMIXMGR");
    if (manager && GetProcAddress(manager, "mixerGetNumDevs"))
        return manager;
    return HINSTANCE();
}

} // namespace

void ResetMixerApi()
{
    g_table.reset();
    g_tried = false;
}

UINT BindMixerApi()
{
    if (!g_tried) {
        g_tried = true;
        if (HINSTANCE module = MixerModule()) {
            g_table = std::make_unique<MixerProcTable>();
            for (size_t i = 0; i < std::size(kNames); ++i)
                (*g_table)[i] = GetProcAddress(module, kNames[i]);
        }
    }
    // The missing table is answered here, because CallMixerGetNumDevs would then answer 1, which
    // reads as one device.
    return g_table ? CallMixerGetNumDevs() : 0;
}

UINT CallMixerGetNumDevs()
{
    auto fn = Proc<decltype(&mixerGetNumDevs)>(kGetNumDevs);
    return fn ? fn() : 1;
}

MMRESULT CallMixerGetDevCaps(UINT device, LPMIXERCAPS caps, UINT size)
{
    auto fn = Proc<decltype(&mixerGetDevCaps)>(kGetDevCaps);
    return fn ? fn(device, caps, size) : MMSYSERR_ERROR;
}

MMRESULT CallMixerOpen(LPHMIXER handle, UINT device, DWORD_PTR callback, DWORD_PTR instance, DWORD flags)
{
    auto fn = Proc<decltype(&mixerOpen)>(kOpen);
    return fn ? fn(handle, device, callback, instance, flags) : MMSYSERR_ERROR;
}

MMRESULT CallMixerClose(HMIXER handle)
{
    auto fn = Proc<decltype(&mixerClose)>(kClose);
    return fn ? fn(handle) : MMSYSERR_ERROR;
}

DWORD CallMixerMessage(HMIXER handle, UINT message, DWORD_PTR param1, DWORD_PTR param2)
{
    auto fn = Proc<decltype(&mixerMessage)>(kMessage);
    return fn ? fn(handle, message, param1, param2) : MMSYSERR_ERROR;
}

int OpenMixer()
{
    if (BindMixerApi() == 0) {
        MessageBox(g_program.mainWindow, "Mixer Device not found", "Error", MB_OK);
        return 1;
    }
    if (CallMixerGetDevCaps(0, &g_program.caps, sizeof g_program.caps) != 0 || g_program.caps.cDestinations == 0) {
        MessageBox(g_program.mainWindow, "No destinations for the mixer device", "Error", MB_SYSTEMMODAL);
        return 1;
    }
    if (CallMixerOpen(&g_program.mixer, 0, 0, 0, 0) != 0) {
        MessageBox(g_program.mainWindow, "Could not open mixer device", "Error", MB_SYSTEMMODAL);
        return 1;
    }
    return 0;
}

} // namespace croona
