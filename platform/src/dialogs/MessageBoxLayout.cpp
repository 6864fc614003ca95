/*
 * Works out the geometry of a message box and returns it as a template built in memory. Build
 * measures the text and the button labels in the system font, takes the widest part as the client
 * width, puts the button row under the content and places the whole on the screen. Buttons fixes
 * the ids and their order, which DefaultButton and Build both rely on.
 */
#include "dialogs/MessageBoxLayout.h"

#include "dialogs/DialogUnits.h"
#include "platform/Bitmaps.h"
#include "platform/MessageBox.h"
#include "platform/SystemMetrics.h"
#include "platform/Text.h"
#include "platform/Windows.h"

#include <algorithm>
#include <string>

namespace platform::dialogs {

namespace {

// The icon and the text share this id, so it cannot be used to tell them apart.
constexpr WORD kStaticId = 0xFFFF;

const char* LabelOf(int id)
{
    switch (id) {
    case IDOK:
        return "OK";
    case IDCANCEL:
        return "Cancel";
    case IDABORT:
        return "&Abort";
    case IDRETRY:
        return "&Retry";
    case IDIGNORE:
        return "&Ignore";
    case IDYES:
        return "&Yes";
    // Buttons gives out only one id not listed above, IDNO.
    default:
        return "&No";
    }
}

std::optional<WORD> IconOf(UINT style)
{
    switch (style & MB_ICONMASK) {
    case MB_ICONHAND:
        // The IDI_ constants are resource numbers in the form of pointers; the low word is the
        // number an item's textOrdinal holds.
        return LOWORD(reinterpret_cast<uintptr_t>(IDI_HAND));
    case MB_ICONQUESTION:
        return LOWORD(reinterpret_cast<uintptr_t>(IDI_QUESTION));
    case MB_ICONEXCLAMATION:
        return LOWORD(reinterpret_cast<uintptr_t>(IDI_EXCLAMATION));
    case MB_ICONASTERISK:
        return LOWORD(reinterpret_cast<uintptr_t>(IDI_ASTERISK));
    default:
        return std::nullopt;
    }
}

// The system font's measure of a text: its box wrapped at `width`.
SIZE Measure(const std::string& text, int width, UINT format)
{
    SIZE size { 0, 0 };
    HDC dc = CreateCompatibleDC(HDC());
    if (!dc)
        return size;
    HGDIOBJ old = SelectObject(dc, GetStockObject(SYSTEM_FONT));
    RECT box { 0, 0, width, 0 };
    // DT_CALCRECT draws nothing and only adjusts the box to the text. Without a DC the size is 0
    // by 0.
    DrawText(dc, text.c_str(), static_cast<int>(text.size()), &box, format | DT_CALCRECT);
    SelectObject(dc, old);
    DeleteDC(dc);
    return SIZE { box.right - box.left, box.bottom - box.top };
}

} // namespace

std::vector<int> MessageBoxLayout::Buttons(UINT style)
{
    switch (style & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return { IDOK, IDCANCEL };
    case MB_ABORTRETRYIGNORE:
        return { IDABORT, IDRETRY, IDIGNORE };
    case MB_YESNOCANCEL:
        return { IDYES, IDNO, IDCANCEL };
    case MB_YESNO:
        return { IDYES, IDNO };
    case MB_RETRYCANCEL:
        return { IDRETRY, IDCANCEL };
    default:
        return { IDOK };
    }
}

int MessageBoxLayout::DefaultButton(UINT style)
{
    std::vector<int> buttons = Buttons(style);
    // MB_DEFBUTTON2 is 0x0100, so the shift gives index 1. MB_DEFBUTTON3 with MB_YESNO gives 2,
    // past the two buttons, and falls back to the first, IDYES.
    size_t index = (style & MB_DEFMASK) >> 8;
    return buttons[index < buttons.size() ? index : 0];
}

DialogTemplate MessageBoxLayout::Build(LPCSTR text, LPCSTR caption, UINT style)
{
    auto [unitX, unitY] = DialogUnits::BaseUnits();
    const int margin = unitX * 2;
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    const std::optional<WORD> icon = IconOf(style);
    const int iconSize = icon ? GetSystemMetrics(SM_CXICON) : 0;
    const int iconGap = icon ? margin : 0;

    DialogTemplate box;
    // DS_ABSALIGN makes the position count from the screen's corner rather than the owner's, which
    // the centring below depends on.
    box.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_ABSALIGN | ((style & MB_SYSTEMMODAL) ? DS_SYSMODAL : 0);
    // Only a null caption becomes "Error"; an empty one stays empty.
    box.caption = caption ? caption : "Error";

    std::string message = text ? text : "";
    // DT_NOPREFIX agrees with the SS_NOPREFIX of the text control, so an '&' in the message is
    // measured as it is shown.
    const UINT format = DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX;
    const int textWidth = screenWidth * 5 / 8;
    // The icon and its gap come out of the text's share: on a screen 640 wide that is 400, less 32
    // and 16 for such an icon and gap, leaving 352.
    SIZE textSize = Measure(message, textWidth - iconSize - iconGap, format);

    std::vector<int> buttons = Buttons(style);
    int labelWidth = 0;
    for (int id : buttons)
        labelWidth = std::max(labelWidth, static_cast<int>(Measure(LabelOf(id), screenWidth, DT_SINGLELINE).cx));
    // All buttons get the width of the longest label plus padding, but at least nine units: 72
    // pixels with a unit of 8.
    const int buttonWidth = std::max(labelWidth + unitX * 2, unitX * 9);
    const int buttonHeight = unitY + unitY * 5 / 8;
    const int buttonGap = unitX * 2;
    // There is one gap fewer than buttons: three of 72 with gaps of 16 take 248.
    const int rowWidth = static_cast<int>(buttons.size()) * buttonWidth + (static_cast<int>(buttons.size()) - 1) * buttonGap;
    // A caption longer than the text's widest line is cut in the title bar rather than widening the box past it.
    const int captionWidth
        = std::min(static_cast<int>(Measure(box.caption, screenWidth, DT_SINGLELINE).cx), textWidth) + GetSystemMetrics(SM_CXSIZE) * 2;

    const int contentHeight = std::max(static_cast<int>(textSize.cy), iconSize);
    const int clientWidth = std::max({ iconSize + iconGap + static_cast<int>(textSize.cx), rowWidth, captionWidth }) + 2 * margin;
    const int rowTop = margin + contentHeight + margin;
    const int clientHeight = rowTop + buttonHeight + margin;

    if (icon) {
        DialogItemTemplate item = DialogItemTemplate::Control("STATIC", SS_ICON, kStaticId, margin, margin, iconSize, iconSize, {});
        item.textOrdinal = *icon;
        box.items.push_back(std::move(item));
    }
    // Text lower than the icon is centred against it: 16 beside 32 starts 8 further down. Taller
    // text starts at the margin.
    int textTop = margin + (contentHeight - static_cast<int>(textSize.cy)) / 2;
    box.items.push_back(DialogItemTemplate::Control("STATIC", SS_LEFT | SS_NOPREFIX | WS_GROUP, kStaticId, margin + iconSize + iconGap, textTop,
        textSize.cx + 1, textSize.cy, message));
    int x = (clientWidth - rowWidth) / 2;
    const int defaultButton = DefaultButton(style);
    for (size_t i = 0; i < buttons.size(); ++i) {
        // WS_GROUP on the first button starts a new group there, so the arrow keys move among the
        // buttons and not to the text.
        DWORD buttonStyle = (buttons[i] == defaultButton ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | WS_TABSTOP | (i == 0 ? WS_GROUP : 0);
        box.items.push_back(DialogItemTemplate::Control("BUTTON", buttonStyle, static_cast<WORD>(buttons[i]), x, rowTop, buttonWidth, buttonHeight, LabelOf(buttons[i])));
        x += buttonWidth + buttonGap;
    }

    // Centred on the screen; the template places the client area, so the frame is allowed for.
    RECT frame { 0, 0, clientWidth, clientHeight };
    // The frame grows outwards from the client area, so left and top come out negative and
    // subtracting them moves the client area inwards. With a screen of 640 and a frame from -4 to
    // 304, the window starts at 166 and the client area at 170.
    AdjustWindowRectEx(&frame, box.style, FALSE, WS_EX_DLGMODALFRAME);
    box.cx = clientWidth;
    box.cy = clientHeight;
    // A box taller than the screen keeps its caption on it.
    box.x = std::max((screenWidth - (frame.right - frame.left)) / 2, 0) - frame.left;
    box.y = std::max((screenHeight - (frame.bottom - frame.top)) / 2, 0) - frame.top;
    return box;
}

} // namespace platform::dialogs
