/*
 * Sets up the one MmSystem so that a test can observe its sound: construction resets it, records
 * the speaker and installs a default wave output, and destruction resets it again. The devices
 * installed here report to this object by reference.
 */
#include "platform/testing/SoundCapture.h"

#include "mm/CaptureWaveOut.h"
#include "mm/DeviceCaps.h"
#include "mm/MmSystem.h"
#include "mm/ScriptedWaveIn.h"

namespace platform::testing {

using mm::MmSystem;

WaveOutDeviceSpec SoundCapture::DefaultWaveOut()
{
    WaveOutDeviceSpec device;
    device.name = mm::PaddedName("Capture Wave");
    return device;
}

SoundCapture::SoundCapture()
{
    MmSystem& system = MmSystem::Get();
    system.Reset(true);
    system.Speaker().SetRecorder(this);
    SetWaveDevices({ DefaultWaveOut() });
}

SoundCapture::~SoundCapture()
{
    MmSystem::Get().Reset(false);
}

void SoundCapture::SetPort61(uint8_t value)
{
    MmSystem::Get().Speaker().Reset(value);
}

bool SoundCapture::SpeakerOn() const
{
    return MmSystem::Get().Speaker().On();
}

double SoundCapture::SpeakerHz() const
{
    return MmSystem::Get().Speaker().Hz();
}

// Replaces the whole set: Install first drops the handles open on the earlier devices. With an
// empty list even an open of WAVE_MAPPER fails.
void SoundCapture::SetWaveDevices(std::vector<WaveOutDeviceSpec> devices)
{
    std::vector<std::unique_ptr<mm::WaveOutPort>> ports;
    for (const auto& spec : devices)
        ports.push_back(std::make_unique<mm::CaptureWaveOut>(spec, *this));
    MmSystem::Get().Wave().Install(std::move(ports));
}

void SoundCapture::SetWaveInDevices(std::vector<WaveInDeviceSpec> devices)
{
    std::vector<std::unique_ptr<mm::WaveInPort>> ports;
    // The specs can be moved from because the vector was passed by value.
    for (auto& spec : devices)
        ports.push_back(std::make_unique<mm::ScriptedWaveIn>(std::move(spec), *this));
    MmSystem::Get().WaveIn().Install(std::move(ports));
}

} // namespace platform::testing
