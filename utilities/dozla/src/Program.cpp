// DOZLA's program-wide state, its settings and its command line.

#include "Dozla.h"

#include "platform/Profile.h"

#include <string_view>

namespace dozla {

Program g_program;

void ReadSetting(LPCSTR key, LPSTR value, int size)
{
    GetPrivateProfileString(kSection, key, "", value, size, kIniFile);
}

SaverCommand ParseSaverCommand(LPCSTR commandLine)
{
    std::string_view line = commandLine ? commandLine : "";
    if (line == "/c")
        return SaverCommand::Setup;
    if (line == "/s")
        return SaverCommand::Run;
    return SaverCommand::None;
}

} // namespace dozla
