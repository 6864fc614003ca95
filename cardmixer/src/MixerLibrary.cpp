/*
 * Drives a card's mixer library through function addresses looked up at run time, so the program
 * starts even where the library is absent. AttachMixerLibrary picks the class for the card type,
 * loads the module with Find and fills its address table with Bind. The wrapper methods then fetch
 * their address by index through Proc and return a fixed fallback when it is null. One library is
 * current at a time, and destroying it releases the module.
 */
#include "cardmixer/MixerLibrary.h"

#include "platform/Files.h"
#include "platform/MessageBox.h"
#include "platform/Strings.h"
#include "platform/Tasks.h"

#include <cstdio>

namespace cardmixer {

namespace {

// Owns the current library; pointers handed out by CurrentMixerLibrary end with it.
std::unique_ptr<MixerLibrary> g_current;

// Find accepts a module that is already in memory and nothing else.
constexpr int kFindLoaded = 0;
// Find also loads the module and keeps its handle, which Bind needs.
constexpr int kFindLoad = 2;

} // namespace

// The handle is set just when Find has loaded the module, so each successful load is matched by
// one release here or in Bind.
MixerLibrary::~MixerLibrary()
{
    if (m_handle)
        FreeLibrary(m_handle);
    m_handle = HINSTANCE();
}

// Checks memory first, then the disk unless mode is kFindLoaded. Modes other than kFindLoad stop
// after that check and leave the handle empty, so a result of 1 alone does not mean that functions
// can be called.
int MixerLibrary::Find(int mode)
{
    m_handle = HINSTANCE();
    if (!GetModuleHandle(Name())) {
        if (mode == kFindLoaded)
            return 0;
        OFSTRUCT of {};
        if (OpenFile(Name(), &of, OF_EXIST) == HFILE_ERROR)
            return 0;
    }
    if (mode != kFindLoad)
        return 1;
    HINSTANCE handle = LoadLibrary(Name());
    // 16-bit Windows returns an error code below 32 instead of a null handle when loading fails.
    if (handle.value < 32)
        return 0;
    m_handle = handle;
    return 1;
}

// All or nothing: the table ends at an entry without a name, and one missing function releases the
// module and clears the handle. Addresses found before the missing one then stay unused, because
// Proc checks the handle first.
int MixerLibrary::Bind()
{
    for (ProcEntry* entry = ProcTable(); entry->name; ++entry) {
        entry->address = m_handle ? GetProcAddress(m_handle, entry->name) : nullptr;
        if (!entry->address) {
            if (m_handle)
                FreeLibrary(m_handle);
            m_handle = HINSTANCE();
            return 0;
        }
    }
    return 1;
}

// The index is not checked against the table, so the numbers in the wrappers must follow the order
// of each class's ProcTable.
FARPROC MixerLibrary::Proc(size_t index) { return m_handle ? ProcTable()[index].address : nullptr; }

namespace {

// The cast checks nothing; the type named at the call must match the exported function's real
// signature.
template <class Fn> Fn As(FARPROC proc) { return reinterpret_cast<Fn>(proc); }

} // namespace

UINT MsMixMgrLibrary::GetNumDevs()
{
    auto fn = As<UINT (*)()>(Proc(0));
    // With no function bound the count is 0, which the panel treats as a mixer without devices.
    return fn ? fn() : 0;
}

MMRESULT MsMixMgrLibrary::Open(LPHMIXER handle, UINT device, DWORD_PTR callback, DWORD_PTR instance, DWORD flags)
{
    // The count belongs to one open mixer; leftovers from an earlier one would swallow real change
    // notices.
    ownChanges = 0;
    auto fn = As<decltype(&mixerOpen)>(Proc(1));
    // The fallback is nonzero, so a missing function looks like a failed call and not like
    // success.
    return fn ? fn(handle, device, callback, instance, flags) : MMRESULT(-1);
}

MMRESULT MsMixMgrLibrary::Close(HMIXER handle)
{
    auto fn = As<decltype(&mixerClose)>(Proc(2));
    return fn ? fn(handle) : MMRESULT(-1);
}

MMRESULT MsMixMgrLibrary::GetControlDetails(HMIXER handle, LPMIXERCONTROLDETAILS details, DWORD flags)
{
    auto fn = As<decltype(&mixerGetControlDetails)>(Proc(3));
    return fn ? fn(handle, details, flags) : MMRESULT(-1);
}

MMRESULT MsMixMgrLibrary::SetControlDetails(HMIXER handle, LPMIXERCONTROLDETAILS details, DWORD flags)
{
    // Counted before the call, since the notice may come before it returns; a failing call
    // counts too, although it sends no notice.
    ++ownChanges;
    auto fn = As<decltype(&mixerSetControlDetails)>(Proc(4));
    return fn ? fn(handle, details, flags) : MMRESULT(-1);
}

// The wrappers of this class fall back to 0, unlike the -1 used for the class above.
WORD MmMixerLibrary::GetNumDevs()
{
    auto fn = As<MixGetNumDevsProc>(Proc(0));
    return fn ? fn() : 0;
}
WORD MmMixerLibrary::GetDevCaps(WORD device, LPVOID caps, WORD size)
{
    auto fn = As<MixGetDevCapsProc>(Proc(1));
    return fn ? fn(device, caps, size) : 0;
}
WORD MmMixerLibrary::Open(WORD* handle)
{
    auto fn = As<MixOpenProc>(Proc(2));
    return fn ? fn(handle, 0, 0) : 0;
}
WORD MmMixerLibrary::Close(WORD handle)
{
    auto fn = As<MixCloseProc>(Proc(3));
    return fn ? fn(handle) : 0;
}
WORD MmMixerLibrary::GetControl(WORD handle, WORD target, DWORD type, LPDWORD value)
{
    // Index 4 has no wrapper here, but its table entry still counts, so this one starts at 5.
    auto fn = As<MixGetControlProc>(Proc(5));
    return fn ? fn(handle, target, type, value) : 0;
}
WORD MmMixerLibrary::SetControl(WORD handle, WORD target, DWORD type, DWORD value)
{
    auto fn = As<MixSetControlProc>(Proc(6));
    return fn ? fn(handle, target, type, value) : 0;
}
WORD MmMixerLibrary::GetConnections(WORD handle, WORD target, LPDWORD mask)
{
    auto fn = As<MixGetConnectionsProc>(Proc(7));
    return fn ? fn(handle, target, mask) : 0;
}
WORD MmMixerLibrary::SetConnections(WORD handle, WORD target, DWORD state)
{
    auto fn = As<MixSetConnectionsProc>(Proc(8));
    return fn ? fn(handle, target, state) : 0;
}

BOOL AwpMixLibrary::MixerExist()
{
    auto fn = As<MixerExistProc>(Proc(0));
    return fn ? fn() : 0;
}
// The same m_record is passed again to UnloadMixer, so it has to stay in place between the two
// calls.
BOOL AwpMixLibrary::LoadMixer(HWND window)
{
    auto fn = As<LoadMixerProc>(Proc(1));
    return fn ? fn(window, m_record) : 0;
}
BOOL AwpMixLibrary::UnloadMixer(HWND window)
{
    auto fn = As<UnloadMixerProc>(Proc(2));
    return fn ? fn(window, m_record) : 0;
}
LRESULT AwpMixLibrary::Control(HWND window, UINT code, WPARAM wParam, LPARAM lParam)
{
    auto fn = As<MixerControlProc>(Proc(3));
    return fn ? fn(window, code, wParam, lParam) : 0;
}

// One entry point serves all requests; the request number selects the operation.
DWORD AriaLibrary::Msg(UINT request, UINT wParam, DWORD_PTR value)
{
    auto fn = As<AriaMsgProc>(Proc(0));
    return fn ? fn(request, wParam, value) : 0;
}

WORD RhsiWavLibrary::GetWodmDevice()
{
    auto fn = As<GetWodmDeviceProc>(Proc(0));
    return fn ? fn() : 0;
}
void RhsiWavLibrary::SetWodmDevice(WORD device)
{
    // With nothing to return, a missing function makes the setter do nothing.
    if (auto fn = As<SetWodmDeviceProc>(Proc(1)))
        fn(device);
}
WORD RhsiWavLibrary::GetWidmDevice()
{
    auto fn = As<GetWidmDeviceProc>(Proc(2));
    return fn ? fn() : 0;
}
void RhsiWavLibrary::SetWidmDevice(WORD device)
{
    if (auto fn = As<SetWidmDeviceProc>(Proc(3)))
        fn(device);
}

void SfxLibrary::SetVolume(WORD level)
{
    if (auto fn = As<SfxSetVolumeProc>(Proc(0)))
        fn(level);
}
WORD SfxLibrary::GetVolume()
{
    auto fn = As<SfxGetVolumeProc>(Proc(1));
    return fn ? fn() : 0;
}
// The six actions follow the two volume functions in the table, so action 3 is entry 5. The bound
// matters because Proc does not check its index.
void SfxLibrary::Action(size_t which)
{
    if (which > 5)
        return;
    if (auto fn = As<SfxActionProc>(Proc(2 + which)))
        fn();
}

MixerLibrary* CurrentMixerLibrary() { return g_current.get(); }

// Creates the object without loading the module. An unlisted card returns 0 and leaves the current
// library as it is.
int NewMixerLibrary(int cardType)
{
    std::unique_ptr<MixerLibrary> library;
    switch (cardType) {
    case 51:
    case 52:
    case 53:
    case 54:
    case 55:
    case 57:
        library = std::make_unique<MsMixMgrLibrary>();
        break;
    case 6:
    case 13:
    case 16:
    case 39:
        library = std::make_unique<MmMixerLibrary>();
        break;
    case 21:
    case 42:
        library = std::make_unique<AwpMixLibrary>();
        break;
    case 3:
        library = std::make_unique<AriaLibrary>();
        break;
    case 46:
        library = std::make_unique<RhsiWavLibrary>();
        break;
    case 9:
        library = std::make_unique<SfxLibrary>();
        break;
    default:
        return 0;
    }
    // The assignment destroys any previous library, which frees its module.
    g_current = std::move(library);
    return 1;
}

void DeleteMixerLibrary() { g_current.reset(); }

// A card type that needs no library counts as success. After a failure the object stays current
// with an empty handle, so its wrappers give their fallbacks until DeleteMixerLibrary removes it.
int AttachMixerLibrary(HWND window, int cardType)
{
    if (!NewMixerLibrary(cardType))
        return 1;
    // Bind runs only after Find has loaded the module, since it looks names up through that
    // handle.
    if (g_current->Find(kFindLoad) && g_current->Bind())
        return 1;
    char text[128];
    std::snprintf(text, sizeof text, "Could not load mixer library %s.  The mixer functions are disabled.", g_current->Name());
    MessageBox(window, text, "Mixer", MB_OK);
    return 0;
}

} // namespace cardmixer
