/*
 * Compiles a dialog's script text into its binary template. ParseDialog reads the rectangle, then
 * the optional clauses, then one control after another through ParseControl, which picks the
 * reader by keyword. Everything is held in DialogItem values until END, because the item count
 * precedes the items in the output; a failed parse thus writes nothing. The parse functions return
 * false as soon as the cursor reports an error, and callers pass that straight up.
 */
#include "DialogParser.h"

#include "TextUtil.h"

#include "platform/Styles.h"

#include <optional>
#include <string>
#include <vector>

namespace rescomp {

namespace {

    constexpr size_t kMaxItems = 255; // the count is a byte

    // A dialog's menu name or a control's text: a string or a number.
    struct TemplateName {
        // When this is set, WriteName ignores the text. Being optional, it keeps the number 0
        // apart from an absent name.
        std::optional<uint16_t> ordinal;
        std::string text;
    };

    // Everything starts at zero or empty, so parts that a statement may omit, such as an icon's
    // size, need no further handling.
    struct DialogItem {
        uint16_t x = 0;
        uint16_t y = 0;
        uint16_t cx = 0;
        uint16_t cy = 0;
        uint16_t id = 0;
        uint32_t style = 0;
        uint8_t classByte = 0; // 0 when the class is named by className
        std::string className;
        TemplateName text;
    };

    // Tells ParseKnownControl which operands follow the keyword and in what order.
    enum class ControlForm {
        TextIdRect, // KEYWORD "text", id, x, y, cx, cy [, style]
        IdRect, // KEYWORD id, x, y, cx, cy [, style]
        Icon, // ICON name, id, x, y [, cx, cy [, style]]
    };

    // One row per control keyword: the class and default style it implies and the form of its
    // operands. A further keyword of an existing form needs only a row.
    struct ControlKind {
        const char* keyword;
        uint8_t classByte;
        uint32_t style;
        ControlForm form;
    };

    constexpr uint8_t kButton = 0x80;
    constexpr uint8_t kEdit = 0x81;
    constexpr uint8_t kStatic = 0x82;
    constexpr uint8_t kListBox = 0x83;
    constexpr uint8_t kScrollBar = 0x84;
    constexpr uint8_t kComboBox = 0x85;

    constexpr ControlKind kControlKinds[] = {
        { "LTEXT", kStatic, SS_LEFT | WS_GROUP, ControlForm::TextIdRect },
        { "RTEXT", kStatic, SS_RIGHT | WS_GROUP, ControlForm::TextIdRect },
        { "CTEXT", kStatic, SS_CENTER | WS_GROUP, ControlForm::TextIdRect },
        { "PUSHBUTTON", kButton, BS_PUSHBUTTON | WS_TABSTOP, ControlForm::TextIdRect },
        { "DEFPUSHBUTTON", kButton, BS_DEFPUSHBUTTON | WS_TABSTOP, ControlForm::TextIdRect },
        { "CHECKBOX", kButton, BS_CHECKBOX | WS_TABSTOP, ControlForm::TextIdRect },
        { "AUTOCHECKBOX", kButton, BS_AUTOCHECKBOX | WS_TABSTOP, ControlForm::TextIdRect },
        { "RADIOBUTTON", kButton, BS_RADIOBUTTON | WS_TABSTOP, ControlForm::TextIdRect },
        { "AUTORADIOBUTTON", kButton, BS_AUTORADIOBUTTON | WS_TABSTOP, ControlForm::TextIdRect },
        { "GROUPBOX", kButton, BS_GROUPBOX, ControlForm::TextIdRect },
        { "EDITTEXT", kEdit, ES_LEFT | WS_BORDER | WS_TABSTOP, ControlForm::IdRect },
        { "LISTBOX", kListBox, LBS_NOTIFY | WS_BORDER | WS_VSCROLL, ControlForm::IdRect },
        { "COMBOBOX", kComboBox, CBS_SIMPLE | WS_TABSTOP, ControlForm::IdRect },
        { "SCROLLBAR", kScrollBar, SBS_HORZ, ControlForm::IdRect },
        { "ICON", kStatic, SS_ICON, ControlForm::Icon },
    };

    struct PredefinedClass {
        const char* name;
        uint8_t classByte;
    };

    // Class names that CONTROL may spell out; a match is written as the one-byte code instead of
    // the text.
    constexpr PredefinedClass kPredefinedClasses[] = {
        { "BUTTON", kButton },
        { "EDIT", kEdit },
        { "STATIC", kStatic },
        { "LISTBOX", kListBox },
        { "SCROLLBAR", kScrollBar },
        { "COMBOBOX", kComboBox },
    };

    constexpr uint32_t kControlBaseStyle = WS_CHILD | WS_VISIBLE;
    // Used only when the script has no STYLE clause.
    constexpr uint32_t kDefaultDialogStyle = WS_POPUP | WS_BORDER | WS_SYSMENU;

    // Ordinal 300 (0x012C) is written as FF 2C 01. A name that was never set has empty text and
    // comes out as a single zero byte.
    void WriteName(ByteWriter& out, const TemplateName& name)
    {
        if (name.ordinal) {
            out.U8(0xFF);
            out.U16(*name.ordinal);
        } else {
            out.CString(name.text);
        }
    }

    // A string, a bare name, or a number (written as an ordinal).
    bool ParseNameOrNumber(TokenCursor& cursor, TemplateName& out, std::string_view what)
    {
        // The kind is checked on the peeked token, so anything that is not a name stays in place
        // for ParseWord to read or report.
        const Token* token = cursor.Peek();
        if (token != nullptr && (token->kind == TokenKind::String || token->kind == TokenKind::Identifier)) {
            out.text = cursor.Next().text;
            return true;
        }
        uint16_t number = 0;
        if (!cursor.ParseWord(number, what))
            return false;
        out.ordinal = number;
        return true;
    }

    bool ParseRect(TokenCursor& cursor, DialogItem& item)
    {
        return cursor.ParseWord(item.x, "x") && cursor.ExpectComma() && cursor.ParseWord(item.y, "y")
            && cursor.ExpectComma() && cursor.ParseWord(item.cx, "width") && cursor.ExpectComma()
            && cursor.ParseWord(item.cy, "height");
    }

    // With no comma the statement ends here and the style set earlier stands.
    bool ParseOptionalStyle(TokenCursor& cursor, DialogItem& item)
    {
        if (!cursor.AcceptPunct(','))
            return true;
        // The style gathered so far goes in as the starting value, so the script's flags are added
        // to the defaults and do not replace them.
        return cursor.ParseStyle(item.style, item.style);
    }

    // The keyword is already consumed. Class and default style are set first, because the optional
    // style at the end builds on them.
    bool ParseKnownControl(TokenCursor& cursor, const ControlKind& kind, DialogItem& item)
    {
        item.classByte = kind.classByte;
        item.style = kControlBaseStyle | kind.style;
        switch (kind.form) {
        case ControlForm::TextIdRect:
            // These statements insist on a string, whereas ICON below also takes a bare name or a
            // number. The id and rectangle are read by the shared tail after the switch.
            if (!cursor.ParseString(item.text.text, "the control text") || !cursor.ExpectComma())
                return false;
            break;
        case ControlForm::Icon:
            if (!ParseNameOrNumber(cursor, item.text, "icon") || !cursor.ExpectComma())
                return false;
            if (!cursor.ParseWord(item.id, "control id") || !cursor.ExpectComma() || !cursor.ParseWord(item.x, "x")
                || !cursor.ExpectComma() || !cursor.ParseWord(item.y, "y"))
                return false;
            // An icon may end after its position, and its width and height are then written as 0.
            if (!cursor.AcceptPunct(','))
                return true;
            if (!cursor.ParseWord(item.cx, "width") || !cursor.ExpectComma() || !cursor.ParseWord(item.cy, "height"))
                return false;
            return ParseOptionalStyle(cursor, item);
        case ControlForm::IdRect:
            break;
        }
        return cursor.ParseWord(item.id, "control id") && cursor.ExpectComma() && ParseRect(cursor, item)
            && ParseOptionalStyle(cursor, item);
    }

    // CONTROL "text", id, class, style, x, y, cx, cy
    bool ParseGenericControl(TokenCursor& cursor, DialogItem& item)
    {
        // The text may be a number as well, which WriteItem then stores as an ordinal.
        if (!ParseNameOrNumber(cursor, item.text, "control text") || !cursor.ExpectComma()
            || !cursor.ParseWord(item.id, "control id") || !cursor.ExpectComma())
            return false;
        const Token* classToken = cursor.Peek();
        if (classToken == nullptr
            || (classToken->kind != TokenKind::String && classToken->kind != TokenKind::Identifier))
            return cursor.Fail("expected a window class name");
        item.className = cursor.Next().text;
        // An empty name would be written as a lone zero byte and name no class.
        if (item.className.empty())
            return cursor.Fail("the window class name may not be empty");
        // "button" in any case becomes class byte 0x80. Clearing the name leaves just one of the
        // two forms set, and the emptied name matches none of the remaining rows.
        for (const PredefinedClass& predefined : kPredefinedClasses) {
            if (EqualsIgnoreCase(item.className, predefined.name)) {
                item.classByte = predefined.classByte;
                item.className.clear();
            }
        }
        // Here the style is required and stands before the rectangle, the reverse of the keyword
        // statements. It starts from child and visible alone, since no keyword supplies further
        // defaults.
        return cursor.ExpectComma() && cursor.ParseStyle(kControlBaseStyle, item.style) && cursor.ExpectComma()
            && ParseRect(cursor, item);
    }

    bool ParseControl(TokenCursor& cursor, DialogItem& item)
    {
        if (cursor.AcceptKeyword("CONTROL"))
            return ParseGenericControl(cursor, item);
        // AcceptKeyword consumes the word on a match, so the chosen reader starts at the first
        // operand.
        for (const ControlKind& kind : kControlKinds)
            if (cursor.AcceptKeyword(kind.keyword))
                return ParseKnownControl(cursor, kind, item);
        // There may be no token left to quote, so the message names the end of input in that case.
        const Token* token = cursor.Peek();
        return cursor.Fail("expected a control statement or END but found "
            + (token == nullptr ? std::string("end of input") : "'" + token->text + "'"));
    }

    void WriteItem(ByteWriter& out, const DialogItem& item)
    {
        out.U16(item.x);
        out.U16(item.y);
        out.U16(item.cx);
        out.U16(item.cy);
        out.U16(item.id);
        out.U32(item.style);
        // A class byte wins over the name; 0 means that the class is written as a string.
        if (item.classByte != 0)
            out.U8(item.classByte);
        else
            out.CString(item.className);
        WriteName(out, item.text);
        out.U8(0); // no creation data
    }

} // namespace

bool ParseDialog(TokenCursor& cursor, ByteWriter& out)
{
    // Only the rectangle of this item is used, which lets the dialog share ParseRect with its
    // controls.
    DialogItem frame;
    if (!ParseRect(cursor, frame))
        return false;

    // Kept optional so that an explicit style of 0 still counts as given and suppresses the
    // defaults.
    std::optional<uint32_t> style;
    std::string caption;
    // Separate from the text, because CAPTION "" also asks for a title bar.
    bool hasCaption = false;
    std::optional<uint16_t> pointSize;
    std::string face;
    TemplateName menu;
    std::string className;
    // The clauses may come in any order. The first word that is none of them ends the loop and is
    // left for ExpectBegin.
    while (true) {
        if (cursor.AcceptKeyword("STYLE")) {
            uint32_t value = 0;
            // The starting value is 0, so unlike a control's style this one gets no defaults mixed
            // in.
            if (!cursor.ParseStyle(0, value))
                return false;
            style = value;
        } else if (cursor.AcceptKeyword("CAPTION")) {
            if (!cursor.ParseString(caption, "the caption"))
                return false;
            hasCaption = true;
        } else if (cursor.AcceptKeyword("FONT")) {
            uint16_t size = 0;
            if (!cursor.ParseWord(size, "point size") || !cursor.ExpectComma()
                || !cursor.ParseString(face, "the face name"))
                return false;
            pointSize = size;
        } else if (cursor.AcceptKeyword("MENU")) {
            if (!ParseNameOrNumber(cursor, menu, "menu"))
                return false;
            // A menu name is stored in upper case, so "main" becomes "MAIN"; a class name below
            // keeps its spelling.
            if (!menu.ordinal)
                menu.text = ToUpperAscii(menu.text);
        } else if (cursor.AcceptKeyword("CLASS")) {
            TemplateName name;
            if (!ParseNameOrNumber(cursor, name, "class"))
                return false;
            // The template's class is kept as text only, so a number has no place to go.
            if (name.ordinal)
                return cursor.Fail("a dialog class must be named, not numbered");
            className = name.text;
        } else {
            break;
        }
    }
    uint32_t dialogStyle = style.value_or(kDefaultDialogStyle | (hasCaption ? WS_CAPTION : 0));
    // Done after the default is chosen, so FONT sets the bit on an explicit style too.
    if (pointSize)
        dialogStyle |= DS_SETFONT;

    if (!cursor.ExpectBegin())
        return false;
    std::vector<DialogItem> items;
    while (!cursor.AcceptEnd()) {
        if (cursor.AtEnd())
            return cursor.Fail("DIALOG not closed by END");
        // Checked before the next control is read: 255 controls pass if END follows, and a 256th
        // is refused. This keeps the cast of the count to a byte lossless.
        if (items.size() == kMaxItems)
            return cursor.Fail("a dialog holds at most 255 controls");
        DialogItem item;
        if (!ParseControl(cursor, item))
            return false;
        items.push_back(std::move(item));
    }

    out.U32(dialogStyle);
    out.U8(static_cast<uint8_t>(items.size()));
    out.U16(frame.x);
    out.U16(frame.y);
    out.U16(frame.cx);
    out.U16(frame.cy);
    WriteName(out, menu);
    out.CString(className);
    out.CString(caption);
    // The style bit decides, not the presence of FONT, because a STYLE clause can set DS_SETFONT
    // by itself. Size 0 and an empty face are then written, so the fields the bit announces are
    // still there and the items begin where a reader expects them.
    if (dialogStyle & DS_SETFONT) {
        out.U16(pointSize.value_or(0));
        out.CString(face);
    }
    for (const DialogItem& item : items)
        WriteItem(out, item);
    return true;
}

} // namespace rescomp
