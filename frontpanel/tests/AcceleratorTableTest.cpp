// BRACCEL: the front panel's 35 accelerators in their resource order.

#include "platform/Input.h"
#include "platform/Menus.h"
#include "platform/Resources.h"
#include "platform/Tasks.h"
#include "platform/testing/TestDesktop.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

struct Entry {
    BYTE flags;
    WORD key;
    WORD command;
    bool operator==(const Entry&) const = default;
};

// Bits of an entry's first byte. Without kVirtual the key is a character code, not a virtual key.
constexpr BYTE kVirtual = 0x01;
constexpr BYTE kShift = 0x04;
constexpr BYTE kControl = 0x08;
// Set on the final entry of the table to end it.
constexpr BYTE kLast = 0x80;
// One byte of flags and two each for key and command, unpadded; sizeof(Entry) would count the
// padding.
constexpr size_t kEntryBytes = 5;

// Ctrl with a letter is stored as its control character, with no flags: 'Q' - 'A' + 1 is 17.
Entry Ctrl(char letter, WORD command)
{
    return { 0, static_cast<WORD>(letter - 'A' + 1), command };
}
// A control character is the same with and without Shift, so these need the virtual key and its
// modifier flags.
Entry CtrlShift(char letter, WORD command)
{
    return { kVirtual | kControl | kShift, static_cast<WORD>(letter), command };
}
Entry Key(WORD key, WORD command)
{
    return { kVirtual, key, command };
}

TEST(AcceleratorTableTest, ThirtyFiveEntriesDownTheColumnsThenF6AndF1)
{
    platform::testing::TestDesktop desktop;
    HINSTANCE resources = LoadLibrary("FPRES");
    ASSERT_GE(resources.value, 32);
    HRSRC found = FindResource(resources, "BRACCEL", RT_ACCELERATOR);
    ASSERT_TRUE(found);
    const auto* bytes = static_cast<const uint8_t*>(LockResource(LoadResource(resources, found)));
    const DWORD size = SizeofResource(resources, found);
    std::vector<Entry> entries;
    for (size_t at = 0; at + kEntryBytes <= size; at += kEntryBytes) {
        // Words lie low byte first and may start at odd offsets, so they are built from bytes:
        // 0x8B then 0x03 gives 0x038B, command 907.
        Entry e { bytes[at], static_cast<WORD>(bytes[at + 1] | bytes[at + 2] << 8),
            static_cast<WORD>(bytes[at + 3] | bytes[at + 4] << 8) };
        entries.push_back(e);
    }
    // Stops the test here on a wrong count, as back() and the loop below rely on it.
    ASSERT_EQ(entries.size(), 35u);
    EXPECT_EQ(entries.back().flags & kLast, kLast);
    // Checked just above, the end mark is removed so that the last entry can equal Key(VK_F1,
    // 900).
    entries.back().flags &= static_cast<BYTE>(~kLast);
    const std::vector<Entry> expected = { Key(VK_F3, 907), Ctrl('Q', 908), Ctrl('W', 909), Ctrl('E', 911),
        Ctrl('R', 910), Ctrl('T', 901), Ctrl('Y', 902), Ctrl('U', 903), Ctrl('O', 904), Ctrl('P', 905),
        CtrlShift('P', 906), Key(VK_F4, 937), Ctrl('A', 938), Ctrl('S', 939), Ctrl('D', 941), Ctrl('F', 940),
        Ctrl('G', 931), Ctrl('J', 932), Ctrl('K', 933), Ctrl('L', 934), CtrlShift('K', 935), CtrlShift('L', 936),
        Key(VK_F5, 957), Ctrl('Z', 958), Ctrl('X', 959), Ctrl('C', 961), Ctrl('V', 960), Ctrl('B', 951),
        Ctrl('N', 952), CtrlShift('Z', 953), CtrlShift('X', 955), CtrlShift('C', 956), CtrlShift('V', 962),
        Key(VK_F6, 970), Key(VK_F1, 900) };
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(entries[i].flags, expected[i].flags) << "entry " << i;
        EXPECT_EQ(entries[i].key, expected[i].key) << "entry " << i;
        EXPECT_EQ(entries[i].command, expected[i].command) << "entry " << i;
    }
}

} // namespace
