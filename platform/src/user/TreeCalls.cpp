// The window-tree and property calls of the programs' API.

#include "kernel/files/AsciiCase.h"
#include "kernel/strings/NumberedName.h"
#include "platform/Windows.h"
#include "user/CurrentWindows.h"

#include <algorithm>

using namespace platform;

namespace {

// Siblings run top of the z-order first.
const std::vector<HWND>* SiblingsOf(const Window& w)
{
    // The parent's list is returned itself, not a copy, so the pointer holds only while that
    // parent exists. Null when the window has no parent.
    Window* parent = CurrentWindows().ParentOf(w);
    return parent ? &parent->children : nullptr;
}

// Enumerates a snapshot, so the procedure may destroy windows on the way.
bool Enumerate(const std::vector<HWND>& list, WNDENUMPROC proc, LPARAM lParam, bool descend)
{
    WindowManager& wm = CurrentWindows();
    for (HWND hwnd : list) {
        // Looked up at each step because an earlier call of the procedure may have destroyed this
        // window; such handles are skipped.
        Window* w = wm.Find(hwnd);
        if (!w)
            continue;
        // Copied before the call, since w may no longer be valid once the procedure returns.
        std::vector<HWND> children = w->children;
        if (!proc(hwnd, lParam))
            return false;
        // A refusal deep in the tree is passed up through each level and ends the whole
        // enumeration.
        if (descend && !Enumerate(children, proc, lParam, true))
            return false;
    }
    return true;
}

// An atom names a property as well as a string does.
std::string PropertyKey(LPCSTR name)
{
    return IS_INTRESOURCE(name) ? NumberedName(name) : name;
}

// Names match without regard to ASCII case. The iterator points into the window's own vector, so
// adding or erasing a property makes it stale.
auto PropertyOf(Window& w, LPCSTR name)
{
    std::string key = PropertyKey(name);
    return std::find_if(w.properties.begin(), w.properties.end(),
        [&](const auto& p) { return EqualIgnoringAsciiCase(p.first, key); });
}

} // namespace

HWND GetDesktopWindow()
{
    return CurrentWindows().DesktopHandle();
}

HWND GetWindow(HWND hwnd, UINT relation)
{
    WindowManager& wm = CurrentWindows();
    Window* w = wm.Find(hwnd);
    if (!w)
        return HWND();
    // Owner and child are answered before the siblings are fetched, because they do not depend on
    // the window having a parent.
    if (relation == GW_OWNER)
        return w->owner;
    if (relation == GW_CHILD)
        return w->children.empty() ? HWND() : w->children.front();
    const std::vector<HWND>* siblings = SiblingsOf(*w);
    if (!siblings || siblings->empty())
        return HWND();
    auto self = std::find(siblings->begin(), siblings->end(), hwnd);
    switch (relation) {
    case GW_HWNDFIRST:
        return siblings->front();
    case GW_HWNDLAST:
        return siblings->back();
    // With siblings A, B, C from the top down, next of A is B and previous of C is B; next of C
    // and previous of A are null.
    case GW_HWNDNEXT:
        return self != siblings->end() && self + 1 != siblings->end() ? *(self + 1) : HWND();
    case GW_HWNDPREV:
        return self != siblings->begin() && self != siblings->end() ? *(self - 1) : HWND();
    default:
        return HWND();
    }
}

HWND GetTopWindow(HWND hwnd)
{
    // A null window stands for the desktop, whose first child is the topmost top-level window.
    return GetWindow(hwnd ? hwnd : GetDesktopWindow(), GW_CHILD);
}

HWND GetNextWindow(HWND hwnd, UINT relation)
{
    return relation == GW_HWNDNEXT || relation == GW_HWNDPREV ? GetWindow(hwnd, relation) : HWND();
}

BOOL IsChild(HWND parent, HWND hwnd)
{
    WindowManager& wm = CurrentWindows();
    Window* w = wm.Find(hwnd);
    // The climb stops at a top-level window, so the desktop is never reported as a parent, nor is
    // an owner. A window is not its own child.
    while (w && !wm.IsTopLevel(*w)) {
        if (w->parent == parent)
            return TRUE;
        w = wm.ParentOf(*w);
    }
    return FALSE;
}

HWND SetParent(HWND child, HWND newParent)
{
    WindowManager& wm = CurrentWindows();
    Window* w = wm.Find(child);
    HWND target = newParent ? newParent : wm.DesktopHandle();
    Window* parent = wm.Find(target);
    // The desktop cannot be moved, and the descendant test keeps the tree free of loops.
    if (!w || !parent || child == wm.DesktopHandle() || wm.IsDescendant(child, target))
        return HWND();
    HWND old = w->parent;
    bool shown = w->Visible();
    // Hidden while still under the old parent, and shown again only after the move if it was
    // visible before.
    if (shown)
        ShowWindow(child, SW_HIDE);
    // Hiding can run window procedures, which may destroy either window, so both are looked up
    // again and the old pointers are not used.
    if ((w = wm.Find(child)) == nullptr || !wm.Find(target))
        return HWND();
    // Leaves the old parent's list before PlaceInZOrder works with the new parent; otherwise the
    // handle could stand in two lists.
    if (Window* oldParent = wm.ParentOf(*w))
        std::erase(oldParent->children, child);
    w->parent = target;
    wm.Painter().ExposeScreen(wm.PlaceInZOrder(*w, HWND_TOP));
    if (shown)
        ShowWindow(child, SW_SHOWNA);
    // A window that was top-level answers null, the same value as a refusal.
    return old == wm.DesktopHandle() ? HWND() : old;
}

// Goes depth first: each child is reported, then its own children, before the next sibling. The
// parent itself is not reported.
BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam)
{
    Window* w = CurrentWindows().Find(parent);
    if (!w || !proc)
        return FALSE;
    return Enumerate(w->children, proc, lParam, true) ? TRUE : FALSE;
}

BOOL EnumWindows(WNDENUMPROC proc, LPARAM lParam)
{
    return proc && Enumerate(CurrentWindows().TopLevelWindows(), proc, lParam, false) ? TRUE : FALSE;
}

BOOL EnumTaskWindows(HTASK task, WNDENUMPROC proc, LPARAM lParam)
{
    WindowManager& wm = CurrentWindows();
    std::vector<HWND> mine;
    // The task's windows are collected before the procedure is called for any of them.
    for (HWND top : wm.TopLevelWindows())
        if (Window* w = wm.Find(top); w && w->task && w->task->Handle() == task)
            mine.push_back(top);
    return proc && Enumerate(mine, proc, lParam, false) ? TRUE : FALSE;
}

HWND FindWindow(LPCSTR className, LPCSTR windowName)
{
    WindowManager& wm = CurrentWindows();
    for (HWND top : wm.TopLevelWindows()) {
        Window* w = wm.Find(top);
        if (!w)
            continue;
        // A null class name matches every class. A small integer in place of a pointer is compared
        // as an atom, and a string without regard to ASCII case.
        bool classMatches = !className
            || (IS_INTRESOURCE(className) ? w->cls->atom == reinterpret_cast<uintptr_t>(className)
                                          : EqualIgnoringAsciiCase(w->cls->className, className));
        // Compares the text stored in the window record; no WM_GETTEXT is sent, so a search runs
        // no window procedure.
        if (classMatches && (!windowName || EqualIgnoringAsciiCase(w->text, windowName)))
            return top;
    }
    return HWND();
}

BOOL SetProp(HWND hwnd, LPCSTR name, HGLOBAL value)
{
    Window* w = CurrentWindows().Find(hwnd);
    if (!w || !name)
        return FALSE;
    auto it = PropertyOf(*w, name);
    // An existing property keeps its place and the spelling of its first name; only the value
    // changes. The old value is not freed here.
    if (it != w->properties.end())
        it->second = value;
    else
        w->properties.emplace_back(PropertyKey(name), value);
    return TRUE;
}

HGLOBAL GetProp(HWND hwnd, LPCSTR name)
{
    Window* w = CurrentWindows().Find(hwnd);
    if (!w || !name)
        return HGLOBAL();
    auto it = PropertyOf(*w, name);
    return it != w->properties.end() ? it->second : HGLOBAL();
}

HGLOBAL RemoveProp(HWND hwnd, LPCSTR name)
{
    Window* w = CurrentWindows().Find(hwnd);
    if (!w || !name)
        return HGLOBAL();
    auto it = PropertyOf(*w, name);
    if (it == w->properties.end())
        return HGLOBAL();
    // Read before the erase, which makes the iterator stale. The handle goes back to the caller,
    // who decides what becomes of it.
    HGLOBAL value = it->second;
    w->properties.erase(it);
    return value;
}

int EnumProps(HWND hwnd, PROPENUMPROC proc)
{
    Window* w = CurrentWindows().Find(hwnd);
    if (!w || !proc || w->properties.empty())
        return -1;
    int answer = -1;
    // Runs over a copy, so the procedure may add or remove properties. A zero answer stops it; the
    // result is the last answer, or -1 when there was nothing to enumerate.
    for (const auto& [name, value] : std::vector(w->properties)) {
        answer = proc(hwnd, name.c_str(), value);
        if (!answer)
            break;
    }
    return answer;
}
