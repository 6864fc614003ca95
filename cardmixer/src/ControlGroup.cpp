/*
 * Passes panel commands, refreshes and defaults on to groups of controls. GroupList asks its
 * groups in order and stops at the first that handles a command, so list order matters if two
 * would accept it.
 */
#include "cardmixer/ControlGroup.h"

namespace cardmixer {

BOOL ControlGroup::OwnsControl(int id) const
{
    for (const auto& control : m_controls) {
        if (control->id == static_cast<WORD>(id))
            return 1;
    }
    return 0;
}

LineGroup::LineGroup(BYTE channel, int16_t defaultValue)
    : ControlGroup(defaultValue)
    , m_line(std::make_unique<MixerLine>(channel))
{
}

void LineGroup::UseMuteLine(std::unique_ptr<MuteLine> muteLine)
{
    m_line = std::move(muteLine);
}

BOOL GroupList::Command(int id, HWND control, WORD code)
{
    for (ControlGroup* group : m_groups) {
        if (group->OnCommand(id, control, code))
            return 1;
    }
    return 0;
}

void GroupList::Refresh()
{
    for (ControlGroup* group : m_groups)
        group->Refresh();
}

void GroupList::SetDefaults()
{
    for (ControlGroup* group : m_groups)
        group->SetDefault();
}

void GroupList::Clear()
{
    // The member list is emptied before the first delete, so a destructor that reaches back here
    // finds no half-deleted groups.
    std::vector<ControlGroup*> groups;
    groups.swap(m_groups);
    for (ControlGroup* group : groups)
        delete group;
}

} // namespace cardmixer
