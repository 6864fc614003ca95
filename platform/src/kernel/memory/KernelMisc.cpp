/*
 * Answers a program's questions about the system with fixed values, and does 16-bit scaled
 * division. The version alone can be changed, through the testing functions.
 */
#include "platform/KernelMisc.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>

namespace {

constexpr WORD kWindows310 = 0x0A03;
constexpr WORD kDos500 = 0x0500;
constexpr DWORD kFreeBytes = 32u * 1024 * 1024;
constexpr UINT kFreeResourcePercent = 80;

std::atomic<WORD> g_windowsVersion { kWindows310 };

} // namespace

int MulDiv(int a, int b, int c)
{
    int64_t divisor = static_cast<int16_t>(c);
    if (divisor == 0)
        return -1;
    int64_t product = int64_t { static_cast<int16_t>(a) } * static_cast<int16_t>(b);
    // Adding half the divisor rounds halves away from zero: 5 * 1 / 2 gives (5 + 1) / 2 = 3, and
    // -5 gives -3.
    int64_t magnitude = (std::llabs(product) + std::llabs(divisor) / 2) / std::llabs(divisor);
    int64_t result = (product < 0) != (divisor < 0) ? -magnitude : magnitude;
    // A result that does not fit 16 bits gives -1, the same as a zero divisor.
    if (result < INT16_MIN || result > INT16_MAX)
        return -1;
    return static_cast<int>(result);
}

DWORD GetWinFlags()
{
    return WF_PMODE | WF_ENHANCED | WF_CPU386 | WF_80x87;
}

DWORD GetVersion()
{
    // Windows version in the low word, DOS in the high: 0x05000A03 by default.
    return MAKELONG(g_windowsVersion.load(), kDos500);
}

DWORD GetFreeSpace(UINT)
{
    return kFreeBytes;
}

UINT GetFreeSystemResources(UINT)
{
    return kFreeResourcePercent;
}

namespace platform::testing {

void SetWindowsVersion(WORD version)
{
    g_windowsVersion.store(version);
}

void ResetWindowsVersion()
{
    g_windowsVersion.store(kWindows310);
}

} // namespace platform::testing
