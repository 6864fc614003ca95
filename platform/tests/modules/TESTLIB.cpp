// A library for tests: start and exit routines it reports, a function and a data item by ordinal.

#include "platform/Tasks.h"

namespace {

int g_libMainCalls = 0;
int* g_wepFlag = nullptr;
int g_data = 1234;

int Add(int a, int b) { return a + b; }
void ReportWepTo(int* flag) { g_wepFlag = flag; }
int LibMainCalls() { return g_libMainCalls; }

} // namespace

QOR_PUBLIC int LibMain(HINSTANCE, WORD, WORD, LPSTR)
{
    ++g_libMainCalls;
    return 1;
}

QOR_PUBLIC int WEP(int)
{
    if (g_wepFlag)
        *g_wepFlag = 1;
    return 1;
}

QOR_EXPORTS({ 1, "ADD", reinterpret_cast<const void*>(&Add) }, { 2, nullptr, &g_data },
    { 3, "REPORTWEPTO", reinterpret_cast<const void*>(&ReportWepTo) },
    { 4, "LIBMAINCALLS", reinterpret_cast<const void*>(&LibMainCalls) });
