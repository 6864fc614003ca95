#pragma once
// The vendor mixer libraries and the mixer interface library, loaded by file name and bound all
// functions or none. One object at a time is the program's current library.

#include "platform/VendorMixers.h"

#include <memory>

namespace cardmixer {

struct ProcEntry {
    const char* name;
    FARPROC address;
};

class MixerLibrary {
public:
    virtual ~MixerLibrary();
    [[nodiscard]] virtual const char* Name() const = 0;
    [[nodiscard]] virtual ProcEntry* ProcTable() = 0;
    [[nodiscard]] virtual int Kind() const = 0;

    // 0 already loaded, 1 present on disk, 2 loaded now. 1 when found.
    int Find(int mode);
    // 1 when every function of the table was found; else the library is freed.
    int Bind();
    [[nodiscard]] HINSTANCE Handle() const { return m_handle; }

protected:
    // The address of entry `index` when the library is bound, else null.
    [[nodiscard]] FARPROC Proc(size_t index);

private:
    HINSTANCE m_handle;
};

class MsMixMgrLibrary final : public MixerLibrary {
public:
    static constexpr int kKind = 1;
    int Kind() const override { return kKind; }
    const char* Name() const override { return "MSMIXMGR.DLL"; }
    ProcEntry* ProcTable() override { return m_table; }
    UINT GetNumDevs();
    MMRESULT Open(LPHMIXER handle, UINT device, DWORD_PTR callback, DWORD_PTR instance, DWORD flags);
    MMRESULT Close(HMIXER handle);
    MMRESULT GetControlDetails(HMIXER handle, LPMIXERCONTROLDETAILS details, DWORD flags);
    MMRESULT SetControlDetails(HMIXER handle, LPMIXERCONTROLDETAILS details, DWORD flags);
    // Notices of the program's own changes still to come.
    int16_t ownChanges = 0;

private:
    ProcEntry m_table[6] = { { "mixerGetNumDevs", nullptr }, { "mixerOpen", nullptr }, { "mixerClose", nullptr },
        { "mixerGetControlDetails", nullptr }, { "mixerSetControlDetails", nullptr }, { nullptr, nullptr } };
};

class MmMixerLibrary final : public MixerLibrary {
public:
    static constexpr int kKind = 2;
    int Kind() const override { return kKind; }
    const char* Name() const override { return "MMMIXER.DLL"; }
    ProcEntry* ProcTable() override { return m_table; }
    WORD GetNumDevs();
    WORD GetDevCaps(WORD device, LPVOID caps, WORD size);
    WORD Open(WORD* handle);
    WORD Close(WORD handle);
    WORD GetControl(WORD handle, WORD target, DWORD type, LPDWORD value);
    WORD SetControl(WORD handle, WORD target, DWORD type, DWORD value);
    WORD GetConnections(WORD handle, WORD target, LPDWORD mask);
    WORD SetConnections(WORD handle, WORD target, DWORD state);

private:
    ProcEntry m_table[10] = { { "mixGetNumDevs", nullptr }, { "mixGetDevCaps", nullptr }, { "mixOpen", nullptr },
        { "mixClose", nullptr }, { "mixGetErrorText", nullptr }, { "mixGetControl", nullptr },
        { "mixSetControl", nullptr }, { "mixGetConnections", nullptr }, { "mixSetConnections", nullptr },
        { nullptr, nullptr } };
};

class AwpMixLibrary final : public MixerLibrary {
public:
    static constexpr int kKind = 3;
    int Kind() const override { return kKind; }
    const char* Name() const override { return "AWP2MIX.DLL"; }
    ProcEntry* ProcTable() override { return m_table; }
    BOOL MixerExist();
    BOOL LoadMixer(HWND window);
    BOOL UnloadMixer(HWND window);
    LRESULT Control(HWND window, UINT code, WPARAM wParam, LPARAM lParam);

private:
    ProcEntry m_table[5] = { { "MixerExist", nullptr }, { "LoadMixer", nullptr }, { "UnloadMixer", nullptr },
        { "MIXERCONTROL", nullptr }, { nullptr, nullptr } };
    BYTE m_record[12] = {};
};

class AriaLibrary final : public MixerLibrary {
public:
    static constexpr int kKind = 4;
    int Kind() const override { return kKind; }
    const char* Name() const override { return "ARIA.DRV"; }
    ProcEntry* ProcTable() override { return m_table; }
    DWORD Msg(UINT request, UINT wParam, DWORD_PTR value);

private:
    ProcEntry m_table[2] = { { "AriaMsg", nullptr }, { nullptr, nullptr } };
};

class RhsiWavLibrary final : public MixerLibrary {
public:
    static constexpr int kKind = 5;
    int Kind() const override { return kKind; }
    const char* Name() const override { return "RHSIWAV.DRV"; }
    ProcEntry* ProcTable() override { return m_table; }
    WORD GetWodmDevice();
    void SetWodmDevice(WORD device);
    WORD GetWidmDevice();
    void SetWidmDevice(WORD device);

private:
    ProcEntry m_table[5] = { { "GetWodmDevice", nullptr }, { "SetWodmDevice", nullptr }, { "GetWidmDevice", nullptr },
        { "SetWidmDevice", nullptr }, { nullptr, nullptr } };
};

class SfxLibrary final : public MixerLibrary {
public:
    static constexpr int kKind = 6;
    int Kind() const override { return kKind; }
    const char* Name() const override { return "SFX.DRV"; }
    ProcEntry* ProcTable() override { return m_table; }
    void SetVolume(WORD level);
    WORD GetVolume();
    // 0 MixOn, 1 MixOff, 2 MicLevel, 3 LineLevel, 4 CDHight, 5 CDLow
    void Action(size_t which);

private:
    ProcEntry m_table[9] = { { "SetVolume", nullptr }, { "GetVolume", nullptr }, { "MixOn", nullptr },
        { "MixOff", nullptr }, { "MicLevel", nullptr }, { "LineLevel", nullptr }, { "CDHight", nullptr },
        { "CDLow", nullptr }, { nullptr, nullptr } };
};

// The program's current library, null when none.
[[nodiscard]] MixerLibrary* CurrentMixerLibrary();
// The current library as its class, or null.
template <class T> T* CurrentLibraryAs()
{
    MixerLibrary* library = CurrentMixerLibrary();
    return library && library->Kind() == T::kKind ? static_cast<T*>(library) : nullptr;
}
// Makes the type's library the current one: 1, or 0 when the type has none (the current one stays).
int NewMixerLibrary(int cardType);
void DeleteMixerLibrary();
// New, found (mode 2) and bound; the message when that fails.
int AttachMixerLibrary(HWND window, int cardType);

} // namespace cardmixer
