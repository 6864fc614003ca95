// Channel functions over the mixer interface library: volumes, switches, the record-source
// multiplexer, the record gain that follows it, control pairs and the four-item switch.

#include "cardmixer/CardTable.h"
#include "cardmixer/ChannelFunctions.h"
#include "cardmixer/MixerLibrary.h"

#include <array>

namespace cardmixer::fn {

namespace {

constexpr DWORD kOn = 0xFFFF;
constexpr DWORD kFourItemControl = 1;
// PairSet writes both controls of an entry, and PairGet reads the first one as the answer for the
// two.
constexpr std::array<std::pair<DWORD, DWORD>, 4> kPairs { { { 3, 9 }, { 5, 10 }, { 6, 11 }, { 7, 12 } } };
// Room for the item lists; the item counts used here, 2 and 4, must stay within it.
constexpr size_t kMaxItems = 8;

MsMixMgrLibrary* Library() { return CurrentLibraryAs<MsMixMgrLibrary>(); }

// Shared path for reads and writes. The values array needs one DWORD for each channel, or for each
// item when items is not 0.
MMRESULT Details(bool write, DWORD id, DWORD channels, DWORD items, DWORD* values)
{
    MsMixMgrLibrary* library = Library();
    if (!library)
        return MMSYSERR_ERROR;
    // The 4 is the size in bytes of one value in the array.
    MIXERCONTROLDETAILS details { kMixerControlDetailsSize, id, channels, items, 4, values };
    return write ? library->SetControlDetails(State.mixer, &details, 0) : library->GetControlDetails(State.mixer, &details, 0);
}

WORD ReadItems(DWORD id, WORD count, std::array<DWORD, kMaxItems>& items)
{
    // Cleared first, so a failed read leaves zeros rather than stale items.
    items.fill(0);
    return static_cast<WORD>(Details(false, id, 1, count, items.data()));
}

void RefreshStereoGroup()
{
    // The pointer is null on layouts without a stereo record gain and after the panel has dropped
    // its groups.
    if (State.recordGainStereoGroup)
        State.recordGainStereoGroup->Refresh();
}

} // namespace

// Gives the control number and its item count, which must match because writes send the whole
// list.
MuxControl MultiplexerOf(int cardType)
{
    if (cardType == 54)
        return { 21, 4 };
    return { 20, 2 };
}

WORD MixerMonoSet(WORD id, DWORD value)
{
    DWORD one = LOWORD(value);
    return static_cast<WORD>(Details(true, id, 1, 0, &one));
}
// Replaces the low word and keeps the caller's high word, so the caller must have initialised the
// value. On failure it is left untouched.
WORD MixerMonoGet(WORD id, DWORD* value)
{
    DWORD one = 0;
    WORD result = static_cast<WORD>(Details(false, id, 1, 0, &one));
    if (result == 0)
        *value = MAKELONG(LOWORD(one), HIWORD(*value));
    return result;
}

WORD MixerStereoSet(WORD id, DWORD value)
{
    DWORD two[2] = { LOWORD(value), HIWORD(value) };
    return static_cast<WORD>(Details(true, id, 2, 0, two));
}
WORD MixerStereoGet(WORD id, DWORD* value)
{
    DWORD two[2] = { 0, 0 };
    WORD result = static_cast<WORD>(Details(false, id, 2, 0, two));
    if (result == 0)
        *value = MAKELONG(LOWORD(two[0]), LOWORD(two[1]));
    return result;
}

WORD MixerSwitchSet(WORD id, DWORD value) { return MixerMonoSet(id, value); }
WORD MixerSwitchGet(WORD id, DWORD* value)
{
    DWORD one = 0;
    WORD result = static_cast<WORD>(Details(false, id, 1, 0, &one));
    // Any nonzero answer becomes kOn, so callers need not know which number the driver uses.
    if (result == 0)
        *value = one ? kOn : 0;
    return result;
}

// Selects the item whatever value is passed, as a source is switched off by choosing another. On
// card 54, item 2 sends 0, 0, 1, 0.
WORD MuxItemSet(WORD item, DWORD)
{
    MuxControl mux = MultiplexerOf(CardType);
    // Set before the refresh below, because RecordGainGet adds it to its base to find the control
    // to read.
    State.selectedSource = item;
    std::array<DWORD, kMaxItems> items {};
    for (WORD i = 0; i < mux.items; ++i)
        items[i] = i == item ? 1 : 0;
    WORD result = static_cast<WORD>(Details(true, mux.id, 1, mux.items, items.data()));
    RefreshStereoGroup();
    return result;
}
WORD MuxItemGet(WORD item, DWORD* value)
{
    MuxControl mux = MultiplexerOf(CardType);
    std::array<DWORD, kMaxItems> items {};
    WORD result = ReadItems(mux.id, mux.items, items);
    if (result != 0)
        return result;
    // Counting down lets the lowest set item win. With items 1, 0, 1, 0 and item 2 asked for,
    // index 2 first stores kOn, then index 0 stores 0 and becomes the selected source. If no item
    // is set, both the value and the source stay as they were.
    for (int i = mux.items - 1; i >= 0; --i) {
        if (!items[static_cast<size_t>(i)])
            continue;
        *value = i == item ? kOn : 0;
        State.selectedSource = static_cast<WORD>(i);
    }
    return 0;
}

// The gain controls follow one another in source order, so base 10 with source 2 addresses control
// 12.
WORD RecordGainSet(WORD base, DWORD value) { return MixerStereoSet(static_cast<WORD>(base + State.selectedSource), value); }
WORD RecordGainGet(WORD base, DWORD* value)
{
    WORD id = static_cast<WORD>(base + State.selectedSource);
    // On these two cards the sources after the first are read as one channel, and the level is
    // copied into both halves so that left and right show alike.
    if ((CardType == 51 || CardType == 57) && State.selectedSource != 0) {
        DWORD mono = 0;
        WORD result = MixerMonoGet(id, &mono);
        if (result == 0)
            *value = MAKELONG(LOWORD(mono), LOWORD(mono));
        return result;
    }
    return MixerStereoGet(id, value);
}

WORD PairSet(WORD index, DWORD value)
{
    if (index >= kPairs.size())
        return kUnboundResult;
    // The second control's result is dropped; the caller gets that of the first, which is also the
    // one PairGet reads.
    MixerStereoSet(static_cast<WORD>(kPairs[index].second), value);
    return MixerStereoSet(static_cast<WORD>(kPairs[index].first), value);
}
WORD PairGet(WORD index, DWORD* value)
{
    if (index >= kPairs.size())
        return kUnboundResult;
    return MixerStereoGet(static_cast<WORD>(kPairs[index].first), value);
}

WORD FourItemSet(WORD item, DWORD value)
{
    std::array<DWORD, kMaxItems> items {};
    // A write replaces all four items, so the present ones are read first to carry the other three
    // over.
    ReadItems(kFourItemControl, 4, items);
    if (item < 4)
        items[item] = value;
    return static_cast<WORD>(Details(true, kFourItemControl, 1, 4, items.data()));
}
WORD FourItemGet(WORD item, DWORD* value)
{
    std::array<DWORD, kMaxItems> items {};
    WORD result = ReadItems(kFourItemControl, 4, items);
    // The range test comes first, so an item number outside the four reads as off and never
    // indexes the array.
    if (result == 0)
        *value = item < 4 && items[item] ? kOn : 0;
    return result;
}

} // namespace cardmixer::fn
