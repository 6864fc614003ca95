#pragma once
// The items of a list box with their data and selection, as a plain container: the index rules
// the programs rely on when they keep lists in hidden list boxes. The current selection, the
// caret and the anchor follow their item when items come and go before them; deleting the
// selected item leaves nothing selected.

#include "platform/Types.h"

#include <string>
#include <string_view>
#include <vector>

namespace platform::controls {

struct ListItem {
    std::string text;
    LPARAM data = 0;
    bool selected = false; // multiple selection only
    int height = 0;        // owner-drawn variable heights only
};

class ListItems {
public:
    [[nodiscard]] int Count() const { return static_cast<int>(m_items.size()); }
    [[nodiscard]] bool Valid(int index) const { return index >= 0 && index < Count(); }
    [[nodiscard]] ListItem& At(int index) { return m_items[static_cast<size_t>(index)]; }
    [[nodiscard]] const ListItem& At(int index) const { return m_items[static_cast<size_t>(index)]; }

    // Puts the item at `index` (-1 or the count: at the end); returns where it went, or -1 when
    // the index is past the end.
    int Insert(int index, ListItem item);
    // Where a text goes in a sorted list: after the items that compare equal or less, case ignored.
    [[nodiscard]] int SortedIndex(std::string_view text) const;
    bool Erase(int index);
    void Clear();

    // The first item after `after` (-1: from the start), wrapping round, whose text begins with
    // `prefix` (or equals `text`), case ignored; -1 when none does.
    [[nodiscard]] int FindPrefix(int after, std::string_view prefix) const;
    [[nodiscard]] int FindExact(int after, std::string_view text) const;

    [[nodiscard]] int Current() const { return m_current; }
    // -1 or an item; false (and nothing selected) for another index.
    bool SetCurrent(int index);
    [[nodiscard]] int Caret() const { return m_caret; }
    void SetCaret(int index) { m_caret = Valid(index) ? index : -1; }
    [[nodiscard]] int Anchor() const { return m_anchor; }
    void SetAnchor(int index) { m_anchor = Valid(index) ? index : -1; }
    [[nodiscard]] int Top() const { return m_top; }
    void SetTop(int index);

    [[nodiscard]] int SelectedCount() const;

    // Case-ignoring comparison, as sorting and finding use it.
    [[nodiscard]] static int Compare(std::string_view a, std::string_view b);

private:
    template <class Match>
    [[nodiscard]] int FindFrom(int after, Match match) const;

    std::vector<ListItem> m_items;
    int m_current = -1;
    int m_caret = -1;
    int m_anchor = -1;
    int m_top = 0;
};

} // namespace platform::controls
