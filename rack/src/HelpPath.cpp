/*
 * Derives a help file's path from a module's file name and registers the newest object as the
 * current one.
 */
#include "rack/HelpPath.h"

#include "platform/Tasks.h"

namespace {

constexpr int kModuleNameChars = 146;

const HelpPath* g_current = nullptr;

} // namespace

HelpPath::HelpPath(HINSTANCE module)
{
    char name[kModuleNameChars + 1] = "";
    GetModuleFileName(module, name, sizeof name);
    m_path = name;
    size_t dot = m_path.rfind('.');
    // RAK.EXE becomes RAK.hlp; a name without a dot gets .hlp appended.
    m_path = dot == std::string::npos ? m_path + ".hlp" : m_path.substr(0, dot + 1) + "hlp";
    g_current = this;
}

HelpPath::~HelpPath()
{
    if (g_current == this)
        g_current = nullptr;
}

const HelpPath* HelpPath::Current()
{
    return g_current;
}
