// What the desktop records of the calls to its devices: a test desktop keeps every call for the
// test to read, and a desktop outside the tests, which may run for weeks, keeps none.

#include "platform/Dos.h"
#include "platform/Help.h"
#include "platform/Mci.h"
#include "platform/Multimedia.h"
#include "platform/testing/CdRom.h"
#include "platform/testing/MciLog.h"
#include "platform/testing/TestDesktop.h"
#include "platform/testing/VirtualCard.h"

#include <gtest/gtest.h>

using namespace platform::testing;

namespace {

TEST(CallLogTest, OnlyADesktopUnderTestKeepsARecordOfDeviceCalls)
{
    for (bool kept : { true, false }) {
        SCOPED_TRACE(kept);
        TestDesktop desktop({ .keepCallLogs = kept });
        SetCdDrives({ 3 });
        (void)auxGetNumDevs();
        DosRegisters drives { .ax = 0x1500 };
        DosInterrupt(0x2F, drives);
        MCI_OPEN_PARMS open {};
        open.lpstrDeviceType = "sequencer";
        EXPECT_NE(mciSendCommand(0, MCI_OPEN, MCI_OPEN_TYPE, reinterpret_cast<DWORD_PTR>(&open)), 0u);
        WinHelp(HWND(), "KESMO.HLP", HELP_QUIT, 0);
        EXPECT_EQ(CardCalls().empty(), !kept);
        EXPECT_EQ(CdRequests().empty(), !kept);
        EXPECT_EQ(MciCalls().empty(), !kept);
        EXPECT_EQ(platform::WinHelpCalls().empty(), !kept);
    }
}

} // namespace
