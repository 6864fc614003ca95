// The executable of one program: it starts, or joins, the user's desktop with that program.

#include "platform/Launcher.h"

int main(int argc, char** argv)
{
    return platform::LaunchProgram(QOR_LAUNCH_MODULE, argc, argv);
}
