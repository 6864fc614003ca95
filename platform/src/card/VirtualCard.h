#pragma once
// The desktop's one virtual sound card: the profile it poses as, its registers (raw values by
// path), the log of every access, the open mixer and driver handles, and the notices a change
// sends. Every volume and mixer path of the platform and every vendor stand-in reaches it. Its
// registers persist in VCARD.INI in the Windows directory, as a card's mixer settings would.
// Touched only by the CPU's holder.

#include "platform/VendorMixers.h"
#include "platform/testing/VirtualCard.h"

#include <map>
#include <string>
#include <vector>

namespace platform::card {

class VirtualCard {
public:
    // The card of the running desktop; a new desktop gets a fresh card read from its settings.
    static VirtualCard& Get();
    // The next Get reads the card back from its settings.
    static void Restart();

    void Pose(const CardProfile& profile);
    [[nodiscard]] const CardProfile& Profile() const { return m_profile; }

    void Log(std::string api, int64_t target, int64_t message, int64_t p1, int64_t p2);
    [[nodiscard]] const std::vector<testing::CardCall>& Calls() const { return m_calls; }
    void ClearCalls() { m_calls.clear(); }

    // A register's value; `unset` when nothing wrote it yet.
    [[nodiscard]] DWORD Read(std::string_view path, DWORD unset = 0) const;
    // A level as the card plays it: a heard level nobody wrote yet reads full.
    [[nodiscard]] DWORD ReadLevel(std::string_view path) const;
    // Keeps the value, saves it and updates what is heard; sends no notice.
    void Write(std::string_view path, DWORD value);
    // A change made by another program: written, and its path's notices sent.
    void ExternalChange(std::string_view path, DWORD value);

    // Mixer interface: open handles and their callback windows.
    struct MixerHandle {
        HMIXER handle;
        UINT device = 0;
        HWND window; // null: no notices
    };
    [[nodiscard]] const MixerDeviceSpec* MixerDevice(UINT device) const;
    [[nodiscard]] const MixerControlSpec* MixerControl(DWORD id) const;
    [[nodiscard]] MixerHandle* FindMixer(HMIXER handle);
    // Null when every handle value is taken.
    HMIXER OpenMixer(UINT device, HWND window);
    bool CloseMixer(HMIXER handle);
    // MM_MIXM_CONTROL_CHANGE posted to every handle with a window.
    void PostMixerChange(DWORD controlId);

    // The installable driver.
    HDRVR OpenDriverHandle();
    bool CloseDriverHandle(HDRVR handle);
    [[nodiscard]] bool DriverOpen(HDRVR handle) const { return handle && handle == m_driver; }
    void AddDriverNotice(const CardDriverNotice* notice);
    void RemoveDriverNotice(const CardDriverNotice* notice);
    // Calls every notice procedure `count` times.
    void NotifyDriverChange(int count, DWORD line);
    void SetDriverNoticesPerChange(int on, int off)
    {
        m_driverNoticesOn = on;
        m_driverNoticesOff = off;
    }
    [[nodiscard]] int DriverNotices(bool switchOff) const { return switchOff ? m_driverNoticesOff : m_driverNoticesOn; }

    // AWP2MIX: windows that loaded the mixer get its change codes posted.
    void AddAwpWindow(HWND window);
    void RemoveAwpWindow(HWND window);
    void PostAwpChange(UINT code, DWORD line);

    [[nodiscard]] const LibrarySpec* Library(std::string_view fileName) const;

    [[nodiscard]] std::pair<float, float> Gain(Heard line) const;
    // What the record input multiplies the wave input by: the chosen source's gain, left and right.
    [[nodiscard]] std::pair<float, float> RecordGain() const;

private:
    VirtualCard() = default;
    static VirtualCard& Instance();
    void Reset(const CardProfile& profile);
    void LoadSaved();
    void PlaceLibraryFiles() const;
    void ApplyHeard();
    // How a register holds a level: the full value of one side, and which side the low word carries.
    struct LevelWord {
        DWORD full;
        bool rightFirst;
    };
    [[nodiscard]] LevelWord WordOf(std::string_view path) const;
    [[nodiscard]] std::pair<float, float> LevelOf(const std::string& path) const;
    // The heard line a register belongs to: its own path or, for one value of a mixer control, the control's.
    [[nodiscard]] const std::pair<std::string, Heard>* HeardEntry(std::string_view path) const;

    uint64_t m_desktopSerial = ~uint64_t(0);
    CardProfile m_profile;
    std::map<std::string, DWORD, std::less<>> m_registers;
    std::vector<testing::CardCall> m_calls;
    std::vector<MixerHandle> m_mixers;
    WORD m_nextMixer = 1;
    HDRVR m_driver;
    WORD m_nextDriver = 1;
    std::vector<const CardDriverNotice*> m_driverNotices;
    int m_driverNoticesOn = 1;
    int m_driverNoticesOff = 2;
    std::vector<HWND> m_awpWindows;
};

// Register paths of an auxiliary device.
[[nodiscard]] std::string AuxPath(UINT device, std::string_view what);
// Register path of one value (a side or an item) of a mixer-interface control.
[[nodiscard]] std::string MixerValuePath(DWORD id, size_t index);

} // namespace platform::card
