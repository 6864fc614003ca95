// The library's load: its classes registered in their fixed order, its exit procedure and its export
// table.

#include "FramePainters.h"
#include "LibraryState.h"
#include "WindowProcedures.h"

#include "controls/Fadro.h"
#include "platform/Gdi.h"
#include "platform/Input.h"
#include "platform/SystemMetrics.h"
#include "platform/Tasks.h"

#include <iterator>

namespace fadro {

namespace {

    constexpr UINT kPlainStyle = CS_GLOBALCLASS | CS_HREDRAW | CS_VREDRAW; // 0x4003
    constexpr UINT kClickStyle = kPlainStyle | CS_DBLCLKS; // 0x400B
    // Without the redraw bits, a change of size does not by itself invalidate the whole window.
    constexpr UINT kThumbStyle = CS_GLOBALCLASS | CS_DBLCLKS; // 0x4008

    enum class Background { Face, Window, Slider, Black, None };

    // One window class as RegisterAll needs it; `cls` also selects the slot in LibraryState that
    // receives the instance.
    struct ClassEntry {
        ControlClass cls;
        const char* name;
        WNDPROC procedure;
        UINT style;
        int extraBytes;
        Background background;
        // The second of a pair registers only after the first, and the pair's instance is kept only when
        // both did.
        bool secondOfPair = false;
    };

    // The second of a pair must stand directly after its first, because RegisterAll looks only one
    // entry ahead. `extraBytes` must cover every window word or long the procedure uses.
    const ClassEntry kClasses[] = {
        { ControlClass::Frame, kFrameClass, FRAMEWNDFN, kPlainStyle, 2, Background::Face },
        { ControlClass::Num, kNumClass, NUMWNDFN, kPlainStyle, 2, Background::Window },
        { ControlClass::Chk, kChkClass, CHKWNDFN, kPlainStyle, 2, Background::Face },
        { ControlClass::Sli, kSliClass, SLIDERWNDFN, kClickStyle, 2, Background::Slider },
        { ControlClass::SliThumb, kSliThumbClass, THUMBWNDFN, kClickStyle, 36, Background::Slider, true },
        { ControlClass::Swi, kSwiClass, SWIWNDFN, kPlainStyle, 2, Background::Face },
        { ControlClass::LedNumber, kLedNumberClass, LENWNDFN, kPlainStyle, 2, Background::Black },
        { ControlClass::LedBmp, kLedBmpClass, LEBWNDFN, kPlainStyle, 4, Background::Black },
        { ControlClass::BitmapSlider, kBitmapSliderClass, SLBWNDFN, kClickStyle, 2, Background::Face },
        { ControlClass::SlbThumb, kSlbThumbClass, SLBTHUMBWNDFN, kThumbStyle, 2, Background::None, true },
        { ControlClass::BitmapButton, kBitmapButtonClass, PBNWNDFN, kClickStyle, 2, Background::Face },
        { ControlClass::Emboss, kEmbossClass, EMBWNDFN, kPlainStyle, 2, Background::Face },
        { ControlClass::Knob, kKnobClass, KNBWNDFN, kPlainStyle, 2, Background::Face },
    };

    // The brushes are system colour numbers or stock objects, so no one has to delete them.
    HBRUSH BackgroundBrush(Background background, bool colour)
    {
        switch (background) {
        case Background::Face:
            // Windows takes a system colour as a class brush in the form of its index plus one,
            // which keeps index 0 apart from a null brush.
            return HBRUSH(COLOR_BTNFACE + 1);
        case Background::Window:
            return HBRUSH(COLOR_WINDOW + 1);
        case Background::Slider:
            return GetStockObject(colour ? LTGRAY_BRUSH : WHITE_BRUSH);
        case Background::Black:
            return GetStockObject(BLACK_BRUSH);
        case Background::None:
            // With a null class brush, Windows does not erase the background for the window.
            return {};
        }
        return {};
    }

    // Registers a single class and tells whether it worked; recording the instance is left to
    // RegisterAll, which must wait for both halves of a pair.
    bool Register(const ClassEntry& entry, HINSTANCE instance)
    {
        LibraryState& library = Library();
        // Must be set before BackgroundBrush is called below, as the slider's brush depends on it.
        library.colour = FRAMECOLOR() != 0;
        // Zeroed so that the fields not set here, such as menu, icon and class bytes, stay empty.
        WNDCLASS wc {};
        wc.style = entry.style;
        wc.lpfnWndProc = entry.procedure;
        wc.cbWndExtra = entry.extraBytes;
        wc.hInstance = instance;
        wc.hCursor = LoadCursor({}, IDC_ARROW);
        wc.hbrBackground = BackgroundBrush(entry.background, library.colour);
        wc.lpszClassName = entry.name;
        return RegisterClass(&wc) != 0;
    }

    // Walks the table, one single class or one pair per turn. A filled instance slot means the
    // class is already registered and is left alone; a failure leaves the slot null and the walk
    // goes on.
    void RegisterAll(HINSTANCE instance)
    {
        LibraryState& library = Library();
        for (size_t i = 0; i < std::size(kClasses); ++i) {
            const ClassEntry& entry = kClasses[i];
            const ClassEntry* second
                = i + 1 < std::size(kClasses) && kClasses[i + 1].secondOfPair ? &kClasses[i + 1] : nullptr;
            HINSTANCE& stored = library.instance[static_cast<int>(entry.cls)];
            if (!stored) {
                const bool done = Register(entry, instance);
                if (!second && done)
                    stored = instance;
                // The short circuit keeps the second from being registered when the first has
                // failed.
                if (second && done && Register(*second, instance)) {
                    stored = instance;
                    library.instance[static_cast<int>(second->cls)] = instance;
                }
            }
            // Steps over the second in every case, so it is never treated as a class of its own:
            // after the slider at index 3, the next turn is index 5.
            if (second)
                ++i;
            // Taken whether or not the registration worked.
            if (entry.cls == ControlClass::Num || entry.cls == ControlClass::Knob)
                library.screenHeight = GetSystemMetrics(SM_CYSCREEN);
        }
    }

} // namespace

} // namespace fadro

QOR_PUBLIC int LibMain(HINSTANCE instance, WORD, WORD, LPSTR)
{
    // The reset has to come first, since RegisterAll reads the instance slots and fills them.
    fadro::ResetLibrary();
    fadro::RegisterAll(instance);
    // Nonzero tells Windows that the load succeeded, and it is returned even when some class
    // failed to register.
    return 1;
}

extern "C" int WEP(int)
{
    return 1;
}

// Takes the five fields of an FADRO_EXPORT_LIST item but uses only ordinal and name. Its result
// ends in a comma, so the list can be followed directly by the next entry; FADRO_PROCEDURE_ENTRY
// has none, and its commas are written out.
#define FADRO_EXPORT_ENTRY(ordinal, name, result, parameters, arguments)                                               \
    { ordinal, #name, reinterpret_cast<const void*>(&name) },
#define FADRO_PROCEDURE_ENTRY(ordinal, name)                                                                           \
    {                                                                                                                  \
        ordinal, #name, reinterpret_cast<const void*>(&name)                                                           \
    }

// Programs may import by ordinal, so an existing number must stay with its function. The window
// procedures have 4 and 11 to 22.
QOR_EXPORTS(FADRO_PROCEDURE_ENTRY(1, WEP), FADRO_EXPORT_LIST(FADRO_EXPORT_ENTRY) FADRO_PROCEDURE_ENTRY(4, KNBWNDFN),
    FADRO_PROCEDURE_ENTRY(11, NUMWNDFN), FADRO_PROCEDURE_ENTRY(12, SLIDERWNDFN), FADRO_PROCEDURE_ENTRY(13, THUMBWNDFN),
    FADRO_PROCEDURE_ENTRY(14, SWIWNDFN), FADRO_PROCEDURE_ENTRY(15, CHKWNDFN), FADRO_PROCEDURE_ENTRY(16, SLBWNDFN),
    FADRO_PROCEDURE_ENTRY(17, SLBTHUMBWNDFN), FADRO_PROCEDURE_ENTRY(18, LENWNDFN), FADRO_PROCEDURE_ENTRY(19, LEBWNDFN),
    FADRO_PROCEDURE_ENTRY(20, PBNWNDFN), FADRO_PROCEDURE_ENTRY(21, EMBWNDFN), FADRO_PROCEDURE_ENTRY(22, FRAMEWNDFN));
