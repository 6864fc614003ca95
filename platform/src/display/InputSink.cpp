#include "display/InputSink.h"

#include <atomic>

namespace platform::display {

namespace {

std::atomic<InputSink*> g_sink { nullptr };

} // namespace

void SetInputSink(InputSink* sink) { g_sink = sink; }

InputSink* CurrentInputSink() { return g_sink; }

} // namespace platform::display
