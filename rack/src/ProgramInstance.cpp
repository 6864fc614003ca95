/*
 * Keeps one module handle for the whole program; it is null until SetProgramInstance stores one.
 */
#include "rack/ProgramInstance.h"

namespace {

HINSTANCE g_instance;

} // namespace

HINSTANCE ProgramInstance()
{
    return g_instance;
}

void SetProgramInstance(HINSTANCE instance)
{
    g_instance = instance;
}
