#pragma once
// A control group binds one or a few panel controls to one mixer line: it knows how a control's
// command changes the line, how the line's hardware value is shown, and what its default is.

#include "cardmixer/ControlWrappers.h"
#include "cardmixer/MixerLine.h"

#include <memory>
#include <vector>

namespace cardmixer {

class ControlGroup : public RefreshableGroup {
public:
    explicit ControlGroup(int16_t defaultValue = 0)
        : defaultValue(defaultValue)
    {
    }
    ControlGroup(const ControlGroup&) = delete;
    ControlGroup& operator=(const ControlGroup&) = delete;

    // 1 when the id is one of the group's controls and the group took the command.
    virtual BOOL OnCommand(int id, HWND control, WORD code) = 0;
    void Refresh() override = 0;
    virtual void SetDefault() = 0;
    // Radio groups only: the new number of switches; 0 elsewhere.
    virtual int AddSwitch(HWND, int, LPCSTR, LPCSTR) { return 0; }
    virtual int AddLineSwitch(HWND, int, LPCSTR, LPCSTR, BYTE) { return 0; }

    [[nodiscard]] BOOL OwnsControl(int id) const;
    [[nodiscard]] size_t ControlCount() const { return m_controls.size(); }
    [[nodiscard]] ValueControl& Control(size_t index) const { return *m_controls[index]; }

    int16_t defaultValue;

protected:
    template <class T> T& AddControl(std::unique_ptr<T> control)
    {
        T& added = *control;
        m_controls.push_back(std::move(control));
        return added;
    }

private:
    std::vector<std::unique_ptr<ValueControl>> m_controls;
};

// A group whose state is a line of its own, or the shared MuteLine it was handed.
class LineGroup : public ControlGroup {
public:
    LineGroup(BYTE channel, int16_t defaultValue);
    // Deletes the group's own line and owns `muteLine` from now on.
    void UseMuteLine(std::unique_ptr<MuteLine> muteLine);
    void WriteLine() override { m_line->Apply(); }
    [[nodiscard]] MixerLine& Line() const { return *m_line; }

protected:
    std::unique_ptr<MixerLine> m_line;
};

// The panel's groups in the order the layout made them. The list deletes its groups only when it
// is cleared; destroying it frees its nodes alone.
class GroupList {
public:
    GroupList() = default;
    ~GroupList() = default;
    GroupList(const GroupList&) = delete;
    GroupList& operator=(const GroupList&) = delete;

    void Add(ControlGroup* group) { m_groups.push_back(group); }
    // 1 as soon as a group took the command.
    BOOL Command(int id, HWND control, WORD code);
    void Refresh();
    void SetDefaults();
    void Clear();
    [[nodiscard]] size_t Count() const { return m_groups.size(); }
    [[nodiscard]] ControlGroup* At(size_t index) const { return m_groups[index]; }

private:
    std::vector<ControlGroup*> m_groups;
};

} // namespace cardmixer
