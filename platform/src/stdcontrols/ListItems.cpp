/*
 * Holds the items in a vector and repairs the saved indexes in the same call that shifts the
 * items, so no caller has to. For a sorted list, the index from SortedIndex is what Insert should
 * be given. Its binary search depends on the items already being in Compare order, while both
 * finds walk the items one by one and so work in any order.
 */
#include "stdcontrols/ListItems.h"

#include "kernel/files/AsciiCase.h"

#include <algorithm>

namespace platform::controls {

namespace {

// Moves an index that follows its item when an item comes in at `at`.
int AfterInsert(int index, int at) { return index >= at ? index + 1 : index; }

// The same when the item at `at` goes: an index on it is lost.
int AfterErase(int index, int at) { return index == at ? -1 : index > at ? index - 1 : index; }

} // namespace

// Bytes are compared as unsigned values, so those above 127 sort after ASCII instead of turning
// negative. When one text begins the other, the shorter comes first: "ab" before "ABC".
int ListItems::Compare(std::string_view a, std::string_view b)
{
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        int ca = static_cast<unsigned char>(LowerAscii(a[i]));
        int cb = static_cast<unsigned char>(LowerAscii(b[i]));
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

int ListItems::Insert(int index, ListItem item)
{
    if (index == -1)
        index = Count();
    if (index < 0 || index > Count())
        return -1;
    m_items.insert(m_items.begin() + index, std::move(item));
    // An index equal to the insertion point moves too, because its item is pushed along: a caret
    // on 2 becomes 3 after an insert at 2. An index of -1 stays -1.
    m_current = AfterInsert(m_current, index);
    m_caret = AfterInsert(m_caret, index);
    m_anchor = AfterInsert(m_anchor, index);
    return index;
}

int ListItems::SortedIndex(std::string_view text) const
{
    auto at = std::upper_bound(m_items.begin(), m_items.end(), text,
        [](std::string_view t, const ListItem& item) { return Compare(t, item.text) < 0; });
    return static_cast<int>(at - m_items.begin());
}

bool ListItems::Erase(int index)
{
    if (!Valid(index))
        return false;
    m_items.erase(m_items.begin() + index);
    m_current = AfterErase(m_current, index);
    m_caret = AfterErase(m_caret, index);
    m_anchor = AfterErase(m_anchor, index);
    // The top index doesn't follow its item; it is only kept in range. The inner max gives clamp a
    // valid upper bound once the list is empty.
    m_top = std::clamp(m_top, 0, std::max(0, Count() - 1));
    return true;
}

void ListItems::Clear()
{
    m_items.clear();
    m_current = m_caret = m_anchor = -1;
    m_top = 0;
}

template <class Match>
int ListItems::FindFrom(int after, Match match) const
{
    const int count = Count();
    if (count == 0)
        return -1;
    // The search ends on the starting item itself: with four items and `after` 2 the order is 3,
    // 0, 1, 2. An invalid `after` starts at 0.
    int start = Valid(after) ? after + 1 : 0;
    for (int i = 0; i < count; ++i) {
        int index = (start + i) % count;
        if (match(m_items[static_cast<size_t>(index)].text))
            return index;
    }
    return -1;
}

int ListItems::FindPrefix(int after, std::string_view prefix) const
{
    return FindFrom(after, [&](std::string_view text) {
        return text.size() >= prefix.size() && Compare(text.substr(0, prefix.size()), prefix) == 0;
    });
}

int ListItems::FindExact(int after, std::string_view text) const
{
    return FindFrom(after, [&](std::string_view item) { return Compare(item, text) == 0; });
}

bool ListItems::SetCurrent(int index)
{
    if (index != -1 && !Valid(index)) {
        m_current = -1;
        return false;
    }
    m_current = index;
    return true;
}

void ListItems::SetTop(int index) { m_top = std::clamp(index, 0, std::max(0, Count() - 1)); }

int ListItems::SelectedCount() const
{
    return static_cast<int>(std::count_if(m_items.begin(), m_items.end(), [](const ListItem& i) { return i.selected; }));
}

} // namespace platform::controls
