#pragma once
// The instance of the program the framework is compiled into: its classes are registered and its
// resources loaded from it. The program sets it first thing in WinMain.

#include "platform/Types.h"

HINSTANCE ProgramInstance();
void SetProgramInstance(HINSTANCE instance);
