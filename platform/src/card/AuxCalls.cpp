// The auxiliary devices of the virtual card: caps, volume, and the private messages each device's
// driver answers in its own dialect.

#include "card/VirtualCard.h"
#include "mm/DeviceCaps.h"

namespace platform::card {

namespace {

using testing::kPointerArg;

// The device number is the index in the profile's list: with three devices, 2 finds the last one
// and 3 gives null, which the callers turn into MMSYSERR_BADDEVICEID.
const AuxSpec* FindAux(UINT device)
{
    const auto& aux = VirtualCard::Get().Profile().aux;
    return device < aux.size() ? &aux[device] : nullptr;
}

DWORD* Out(DWORD_PTR p) { return reinterpret_cast<DWORD*>(p); }

// One message as a dialect reads it: which parameters are pointers, and what it does.
struct Handled {
    // Stays false for a message the dialect does not have; auxOutMessage then answers
    // MMSYSERR_NOTSUPPORTED whatever the result field holds.
    bool known = false;
    // The two pointer flags serve the call log alone: a flagged parameter is logged as
    // kPointerArg, so the log does not change with the addresses a program happens to pass.
    bool p1Pointer = false;
    bool p2Pointer = false;
    DWORD result = MMSYSERR_NOERROR;
};

// Serves a single auxOutMessage call: it binds the device and both parameters, and Dispatch hands
// them to the handler of the device's dialect. It keeps a reference to the spec, so it must not
// outlive the profile that holds it.
class AuxMessage {
public:
    AuxMessage(UINT device, const AuxSpec& spec, DWORD_PTR p1, DWORD_PTR p2)
        : m_card(VirtualCard::Get())
        , m_device(device)
        , m_spec(spec)
        , m_p1(p1)
        , m_p2(p2)
    {
    }

    // Message 0x4088 is taken before the dialect is looked at, so even a device with Dialect::None
    // can answer it. The other numbers mean something only within a dialect: 0x4001 counts up a
    // register for Mwave45 but reads the master level for Card33.
    Handled Dispatch(UINT message)
    {
        if (message == 0x4088)
            return Version();
        switch (m_spec.dialect) {
        case Dialect::ItemProtocol:
            return Items(message);
        case Dialect::BitPair1525:
            return BitPairs(message);
        case Dialect::Aztech:
            return Aztech(message);
        case Dialect::Mwave45:
            return Mwave(message);
        case Dialect::Card33:
            return Card33(message);
        case Dialect::None:
            break;
        }
        return {};
    }

private:
    // Both forms end in AuxPath, so two devices of one dialect keep separate registers. The
    // indexed form joins name and number first: "item" and 3 become "item.3".
    std::string Path(std::string_view what) const { return AuxPath(m_device, what); }
    std::string Path(std::string_view what, DWORD index) const { return Path(std::string(what) + "." + std::to_string(index)); }

    // Reads a register into the far pointer in parameter 1 or 2; a heard level reads as it plays.
    Handled ReadInto(DWORD_PTR pointer, const std::string& path, bool first)
    {
        // A null pointer still counts as a known message, so the program gets MMSYSERR_INVALPARAM
        // and not MMSYSERR_NOTSUPPORTED. The flag named first tells which of the two parameters is
        // logged as the pointer.
        if (!pointer)
            return { true, first, !first, MMSYSERR_INVALPARAM };
        *Out(pointer) = m_card.ReadLevel(path);
        return { true, first, !first };
    }
    // Leaves both pointer flags false, so the log shows the value that was set.
    Handled WriteFrom(DWORD value, const std::string& path)
    {
        m_card.Write(path, value);
        return { true };
    }
    // Gives a fixed word of the profile through parameter 2; no register is read, so nothing a
    // program sets can change the answer.
    Handled Answer(DWORD value)
    {
        if (!m_p2)
            return { true, false, true, MMSYSERR_INVALPARAM };
        *Out(m_p2) = value;
        return { true, false, true };
    }

    // A device without a version gives the same error as an unknown message, but is still marked
    // known so that parameter 2 is logged as a pointer.
    Handled Version()
    {
        if (!m_spec.version)
            return { true, false, true, MMSYSERR_NOTSUPPORTED };
        return Answer(*m_spec.version);
    }

    // Parameter 1 is the item number, and parameter 2 is the value for a set or the pointer for a
    // get. Messages 1012 and 1013 ignore the item and share the single register "alt", while
    // "item" and "second" have one register for each number.
    Handled Items(UINT message)
    {
        DWORD item = static_cast<DWORD>(m_p1);
        switch (message) {
        case 1100:
            return Answer(m_spec.capabilityWord);
        case 1101:
            return ReadInto(m_p2, Path("item", item), false);
        case 1102:
            return WriteFrom(static_cast<DWORD>(m_p2), Path("item", item));
        case 1012:
            return WriteFrom(static_cast<DWORD>(m_p2), Path("alt"));
        case 1013:
            return ReadInto(m_p2, Path("alt"), false);
        case 1103:
            return ReadInto(m_p2, Path("second", item), false);
        case 1104:
            return WriteFrom(static_cast<DWORD>(m_p2), Path("second", item));
        }
        return {};
    }

    // The parameters are the other way round from the item protocol: the value, mask or pointer
    // comes in parameter 1 and the index in parameter 2.
    Handled BitPairs(UINT message)
    {
        DWORD mask = static_cast<DWORD>(m_p1);
        switch (message) {
        case 0x4002:
            // Only the read depends on toneAnswers; 0x4003 stores the tone either way.
            if (!m_spec.toneAnswers)
                return { true, true, false, MMSYSERR_NOTSUPPORTED };
            return ReadInto(m_p1, Path("tone", static_cast<DWORD>(m_p2)), true);
        case 0x4003:
            return WriteFrom(mask, Path("tone", static_cast<DWORD>(m_p2)));
        case 0x4004:
            return ReadInto(m_p1, Path("inputs"), true);
        // With inputs at 0x03 and a mask of 0x04, parameters 4 and 4 leave 0x04, while 4 and 0 add
        // the bit and leave 0x07. Zero in both parameters counts as equal too and turns all inputs
        // off.
        case 0x4005: {
            // The mask in both parameters selects exactly those inputs.
            DWORD inputs = static_cast<DWORD>(m_p2) == mask ? mask : m_card.Read(Path("inputs")) | mask;
            return WriteFrom(inputs, Path("inputs"));
        }
        // Takes away just the bits of the mask: 0x07 with a mask of 0x04 leaves 0x03.
        case 0x4006:
            return WriteFrom(m_card.Read(Path("inputs")) & ~mask, Path("inputs"));
        case 0x4007:
            return ReadInto(m_p1, Path("outputs"), true);
        // The two output messages write directly because WriteFrom would log parameter 2 as a
        // plain value; here it is logged as a pointer, though nothing is read or written through
        // it.
        case 0x4008:
            m_card.Write(Path("outputs"), m_card.Read(Path("outputs")) | mask);
            return { true, false, true };
        case 0x4009:
            m_card.Write(Path("outputs"), m_card.Read(Path("outputs")) & ~mask);
            return { true, false, true };
        case 0x400A:
            return WriteFrom(mask, Path("value", static_cast<DWORD>(m_p2)));
        case 0x400B:
            return ReadInto(m_p1, Path("value", static_cast<DWORD>(m_p2)), true);
        }
        return {};
    }

    Handled Aztech(UINT message)
    {
        DWORD item = static_cast<DWORD>(m_p1);
        // Item 1 is the switch mask, and every other item number falls to the recording gain.
        auto itemPath = [&] { return Path(item == 1 ? "mask" : "recgain"); };
        switch (message) {
        case 0x4080:
            return Answer(item == 0 ? m_spec.capabilityWord : m_spec.switchMaskWord);
        case 0x4081:
            return ReadInto(m_p2, itemPath(), false);
        case 0x4082:
            return WriteFrom(static_cast<DWORD>(m_p2), itemPath());
        // This pair reaches the same "recgain" register as 0x4081 and 0x4082 with item 0, but
        // takes its pointer or value in parameter 1. A gain set one way reads back the other way.
        case 0x4810:
            return ReadInto(m_p1, Path("recgain"), true);
        case 0x4811:
            return WriteFrom(item, Path("recgain"));
        }
        return {};
    }

    Handled Mwave(UINT message)
    {
        switch (message) {
        case 0x4011:
            return WriteFrom(static_cast<DWORD>(m_p1), Path("recgain"));
        case 0x4006: {
            Handled h = ReadInto(m_p1, Path("recgain"), true);
            // Both parameters are logged as pointers, though the gain is written only through the
            // first.
            h.p2Pointer = true;
            return h;
        }
        // Each such message adds one to the register, so the number of times it was sent can be
        // read back afterwards.
        case 0x4001:
            return WriteFrom(m_card.Read(Path("reread")) + 1, Path("reread"));
        }
        return {};
    }

    // Set and get numbers follow no common order: 0x4000 sets and 0x4001 gets the master, but
    // 0x4005 sets and 0x4004 gets the synthesizer. The values live in registers of their own,
    // apart from the "volume" register of auxSetVolume.
    Handled Card33(UINT message)
    {
        switch (message) {
        case 0x4000:
            return WriteFrom(static_cast<DWORD>(m_p1), Path("master"));
        case 0x4001:
            return ReadInto(m_p1, Path("master"), true);
        case 0x4005:
            return WriteFrom(static_cast<DWORD>(m_p1), Path("synth"));
        case 0x4004:
            return ReadInto(m_p1, Path("synth"), true);
        case 0x4011:
            return WriteFrom(static_cast<DWORD>(m_p1), Path("record"));
        case 0x4010:
            return ReadInto(m_p1, Path("record"), true);
        case 0x4012:
            return WriteFrom(static_cast<DWORD>(m_p1), Path("input"));
        case 0x4013:
            return ReadInto(m_p1, Path("input"), true);
        }
        return {};
    }

    VirtualCard& m_card;
    UINT m_device;
    const AuxSpec& m_spec;
    DWORD_PTR m_p1;
    DWORD_PTR m_p2;
};

} // namespace

} // namespace platform::card

using platform::card::FindAux;
using platform::card::VirtualCard;

UINT auxGetNumDevs()
{
    VirtualCard& card = VirtualCard::Get();
    card.Log("auxGetNumDevs", 0, 0, 0, 0);
    return static_cast<UINT>(card.Profile().aux.size());
}

MMRESULT auxGetDevCaps(UINT deviceId, LPAUXCAPS caps, UINT size)
{
    // Logged before any check, so calls that fail are on record as well.
    VirtualCard::Get().Log("auxGetDevCaps", deviceId, 0, platform::testing::kPointerArg, size);
    const platform::card::AuxSpec* spec = FindAux(deviceId);
    if (!spec)
        return MMSYSERR_BADDEVICEID;
    if (spec->capsFail)
        return MMSYSERR_ERROR;
    AUXCAPS record {};
    platform::mm::SetCommonCaps(record, *spec);
    record.wTechnology = spec->technology;
    record.dwSupport = spec->support;
    return platform::mm::CopyCaps(platform::mm::RecordBytes(record), caps, size);
}

// The checks run from device to support to pointer, so a null pointer on a device without volume
// gives MMSYSERR_NOTSUPPORTED. A volume nobody has set reads as 0xFFFFFFFF, full on both sides.
MMRESULT auxGetVolume(UINT deviceId, LPDWORD volume)
{
    VirtualCard& card = VirtualCard::Get();
    card.Log("auxGetVolume", deviceId, 0, platform::testing::kPointerArg, 0);
    const platform::card::AuxSpec* spec = FindAux(deviceId);
    if (!spec)
        return MMSYSERR_BADDEVICEID;
    if (!(spec->support & AUXCAPS_VOLUME))
        return MMSYSERR_NOTSUPPORTED;
    if (!volume)
        return MMSYSERR_INVALPARAM;
    *volume = card.Read(platform::card::AuxPath(deviceId, "volume"), 0xFFFFFFFF);
    return MMSYSERR_NOERROR;
}

MMRESULT auxSetVolume(UINT deviceId, DWORD volume)
{
    VirtualCard& card = VirtualCard::Get();
    card.Log("auxSetVolume", deviceId, 0, volume, 0);
    const platform::card::AuxSpec* spec = FindAux(deviceId);
    if (!spec)
        return MMSYSERR_BADDEVICEID;
    if (!(spec->support & AUXCAPS_VOLUME))
        return MMSYSERR_NOTSUPPORTED;
    // A device without separate sides takes the low word for both: 0x20008000 is stored as
    // 0x80008000, and auxGetVolume gives that back.
    if (!(spec->support & AUXCAPS_LRVOLUME))
        volume = MAKELONG(LOWORD(volume), LOWORD(volume));
    card.Write(platform::card::AuxPath(deviceId, "volume"), volume);
    return MMSYSERR_NOERROR;
}

// The message is carried out before it is logged, unlike in the other calls here, because only the
// dialect's handler knows which parameters are pointers. The bad device error waits until after
// the log for the same reason: the call must be on record first.
DWORD auxOutMessage(UINT deviceId, UINT message, DWORD_PTR param1, DWORD_PTR param2)
{
    VirtualCard& card = VirtualCard::Get();
    const platform::card::AuxSpec* spec = FindAux(deviceId);
    platform::card::Handled handled;
    if (spec)
        handled = platform::card::AuxMessage(deviceId, *spec, param1, param2).Dispatch(message);
    auto logged = [](bool pointer, DWORD_PTR p) { return pointer ? platform::testing::kPointerArg : static_cast<int64_t>(p); };
    card.Log("auxOutMessage", deviceId, message, logged(handled.p1Pointer, param1), logged(handled.p2Pointer, param2));
    if (!spec)
        return MMSYSERR_BADDEVICEID;
    return handled.known ? handled.result : MMSYSERR_NOTSUPPORTED;
}
