/*
 * Writes the file dialog's template byte by byte: a header, the font, then one record per control,
 * packed without padding and with the low byte first. Build lists the controls in a table and
 * passes each row through Writer, whose bytes it hands over at the end. The order of the writes is
 * the format itself, so a field moved or left out shifts everything read after it. The style has
 * no WS_VISIBLE, so DialogBuilder does not show the dialog itself.
 */
#include "commdlg/FileDialogTemplate.h"

#include "platform/CommonDialogs.h"
#include "platform/Styles.h"

#include <string_view>

namespace platform::commdlg {
namespace {

    enum class ItemClass : uint8_t { Button = 0x80, Edit = 0x81, Static = 0x82, ListBox = 0x83, ComboBox = 0x85 };

    struct Item {
        int x;
        int y;
        int cx;
        int cy;
        int id;
        DWORD style;
        ItemClass itemClass;
        std::string_view text;
    };

    class Writer {
    public:
        void U8(uint8_t value) { m_bytes.push_back(value); }
        // Takes an int so that coordinates and the id -1 go the same way: -1 is written as FF FF,
        // and 300 as 2C 01.
        void U16(int value)
        {
            U8(static_cast<uint8_t>(value & 0xFF));
            U8(static_cast<uint8_t>((value >> 8) & 0xFF));
        }
        void U32(DWORD value)
        {
            U16(static_cast<int>(value & 0xFFFF));
            U16(static_cast<int>(value >> 16));
        }
        void CString(std::string_view text)
        {
            m_bytes.insert(m_bytes.end(), text.begin(), text.end());
            U8(0);
        }
        std::vector<uint8_t> Take() { return std::move(m_bytes); }

    private:
        std::vector<uint8_t> m_bytes;
    };

    constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
    constexpr DWORD kList = kChild | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_SORT | LBS_NOTIFY | LBS_HASSTRINGS;
    constexpr DWORD kCombo = kChild | WS_BORDER | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST | CBS_HASSTRINGS;

} // namespace

std::vector<uint8_t> FileDialogTemplate::Build(bool multiSelect)
{
    const DWORD fileList = kList | (multiSelect ? LBS_EXTENDEDSEL : 0) | WS_GROUP;
    // Controls are created in this order, which is also the tab order, so a label comes before the
    // control its mnemonic leads to. A combo box's height includes its dropped list: cmb1 runs
    // from 114 to 174 although the dialog is 134 high.
    const Item items[] = {
        { 6, 6, 90, 9, stc3, kChild | SS_LEFT, ItemClass::Static, "File &Name:" },
        { 6, 16, 90, 12, edt1, kChild | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, ItemClass::Edit, "" },
        { 6, 32, 90, 68, lst1, fileList, ItemClass::ListBox, "" },
        { 110, 6, 92, 9, -1, kChild | SS_LEFT, ItemClass::Static, "&Directories:" },
        { 110, 18, 92, 9, stc1, kChild | SS_LEFT | SS_NOPREFIX, ItemClass::Static, "" },
        { 110, 32, 92, 68, lst2, kList | WS_GROUP, ItemClass::ListBox, "" },
        { 6, 104, 90, 9, stc2, kChild | SS_LEFT, ItemClass::Static, "List Files of &Type:" },
        { 6, 114, 90, 60, cmb1, kCombo | WS_GROUP, ItemClass::ComboBox, "" },
        { 110, 104, 92, 9, stc4, kChild | SS_LEFT, ItemClass::Static, "Dri&ves:" },
        { 110, 114, 92, 68, cmb2, kCombo | WS_GROUP, ItemClass::ComboBox, "" },
        { 208, 6, 50, 14, IDOK, kChild | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, ItemClass::Button, "OK" },
        { 208, 24, 50, 14, IDCANCEL, kChild | WS_TABSTOP | WS_GROUP | BS_PUSHBUTTON, ItemClass::Button, "Cancel" },
        { 208, 46, 50, 14, pshHelp, kChild | WS_TABSTOP | WS_GROUP | BS_PUSHBUTTON, ItemClass::Button, "&Help" },
        { 208, 68, 50, 12, chx1, kChild | WS_TABSTOP | WS_GROUP | BS_AUTOCHECKBOX, ItemClass::Button, "&Read Only" },
    };

    Writer out;
    out.U32(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT);
    out.U8(static_cast<uint8_t>(std::size(items)));
    out.U16(36);
    out.U16(24);
    out.U16(264);
    out.U16(134);
    out.CString(""); // no menu
    out.CString(""); // the system dialog class
    out.CString("Open");
    // The point size and face name belong here only because DS_SETFONT is set above. DialogBuilder
    // turns 8 points into a font height of -11.
    out.U16(8);
    out.CString("Helv");
    for (const Item& item : items) {
        out.U16(item.x);
        out.U16(item.y);
        out.U16(item.cx);
        out.U16(item.cy);
        out.U16(item.id);
        out.U32(item.style);
        out.U8(static_cast<uint8_t>(item.itemClass));
        out.CString(item.text);
        out.U8(0); // no creation data
    }
    return out.Take();
}

} // namespace platform::commdlg
