#include "display/HostPointer.h"

#include <atomic>

namespace platform::display {

namespace {

std::atomic<HostPointer*> g_pointer { nullptr };

} // namespace

void SetHostPointer(HostPointer* pointer) { g_pointer = pointer; }

HostPointer* CurrentHostPointer() { return g_pointer; }

} // namespace platform::display
