/*
 * Builds a menu template in two steps: ParseItems reads the tokens into a tree of MenuItem, then
 * WriteItems walks the tree depth first into the writer. The tree is needed because MF_END belongs
 * in the flags at the front of a level's last item, and the parser learns which item is last only
 * when it meets END. A script error therefore leaves the writer untouched.
 */
#include "MenuParser.h"

#include "platform/Styles.h"

#include <string>
#include <vector>

namespace rescomp {

namespace {

    // Pop-ups nest at most this deep, so a hostile script cannot exhaust the stack.
    constexpr int kMaxDepth = 16;

    struct MenuOption {
        const char* keyword;
        uint16_t flag;
    };

    constexpr MenuOption kMenuOptions[] = {
        { "GRAYED", MF_GRAYED },
        { "INACTIVE", MF_DISABLED },
        { "CHECKED", MF_CHECKED },
        { "MENUBREAK", MF_MENUBREAK },
        { "MENUBARBREAK", MF_MENUBARBREAK },
        { "HELP", MF_HELP },
    };

    // The defaults already describe a separator. For a pop-up, id is unused and children holds its
    // own level.
    struct MenuItem {
        uint16_t flags = 0;
        uint16_t id = 0;
        std::string text;
        bool isPopup = false;
        std::vector<MenuItem> children;
    };

    // Looks without consuming; ahead lets the caller test the token behind a comma.
    const MenuOption* OptionAt(const TokenCursor& cursor, size_t ahead)
    {
        for (const MenuOption& option : kMenuOptions)
            if (cursor.IsKeyword(option.keyword, ahead))
                return &option;
        return nullptr;
    }

    // Options follow the item, separated by commas or blanks.
    uint16_t ParseOptions(TokenCursor& cursor)
    {
        uint16_t flags = 0;
        while (true) {
            // A comma is consumed only when an option follows it, so a stray one is left for the
            // caller to reject. "CHECKED, GRAYED" and "CHECKED GRAYED" give the same flags.
            const bool comma = cursor.IsPunct(',');
            const MenuOption* option = OptionAt(cursor, comma ? 1 : 0);
            if (option == nullptr)
                return flags;
            if (comma)
                (void)cursor.AcceptPunct(',');
            (void)cursor.Next();
            flags = static_cast<uint16_t>(flags | option->flag);
        }
    }

    bool ParseItems(TokenCursor& cursor, std::vector<MenuItem>& items, int depth, bool allowEmpty)
    {
        if (!cursor.ExpectBegin())
            return false;
        // Remembered so that the error for an empty pop-up points to the start of its body instead
        // of its END.
        const SourceLocation begin = cursor.Where();
        while (!cursor.AcceptEnd()) {
            if (cursor.AtEnd())
                return cursor.Fail("menu not closed by END");
            MenuItem item;
            if (cursor.AcceptKeyword("POPUP")) {
                // The menu itself is depth 0, so pop-ups at depths 0 to 15 pass and a seventeenth
                // level is refused.
                if (depth >= kMaxDepth)
                    return cursor.Fail("pop-up menus nested too deeply");
                item.isPopup = true;
                if (!cursor.ParseString(item.text, "the pop-up text"))
                    return false;
                item.flags = static_cast<uint16_t>(MF_POPUP | ParseOptions(cursor));
                // The recursive call consumes the pop-up's own BEGIN and END. Unlike the menu
                // itself, a pop-up may not be empty.
                if (!ParseItems(cursor, item.children, depth + 1, false))
                    return false;
            } else if (cursor.AcceptKeyword("MENUITEM")) {
                if (!cursor.AcceptKeyword("SEPARATOR")) {
                    if (!cursor.ParseString(item.text, "the item text") || !cursor.ExpectComma()
                        || !cursor.ParseWord(item.id, "menu item id"))
                        return false;
                    item.flags = ParseOptions(cursor);
                }
            } else {
                return cursor.Fail("expected POPUP, MENUITEM or END");
            }
            items.push_back(std::move(item));
        }
        if (items.empty() && !allowEmpty)
            return cursor.FailAt(begin, "a pop-up menu needs at least one item");
        return true;
    }

    void WriteItems(ByteWriter& out, const std::vector<MenuItem>& items)
    {
        for (size_t i = 0; i < items.size(); ++i) {
            const MenuItem& item = items[i];
            const bool last = i + 1 == items.size();
            // Decided per level: for a pop-up holding Open and Exit, followed by a last item Help,
            // both Exit and Help carry MF_END.
            out.U16(static_cast<uint16_t>(item.flags | (last ? MF_END : 0)));
            // A pop-up has no id word, and its children must follow its text directly, before the
            // next item of this level.
            if (!item.isPopup)
                out.U16(item.id);
            out.CString(item.text);
            if (item.isPopup)
                WriteItems(out, item.children);
        }
    }

} // namespace

bool ParseMenu(TokenCursor& cursor, ByteWriter& out)
{
    std::vector<MenuItem> items;
    // Only the outermost level may be empty; such a menu is just the two header words.
    if (!ParseItems(cursor, items, 0, true))
        return false;
    out.U16(0); // version
    out.U16(0); // header size
    WriteItems(out, items);
    return true;
}

} // namespace rescomp
