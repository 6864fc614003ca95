#pragma once
// What the engine tells the registered client about the spare-block pool. Both do nothing while no
// client is registered.

namespace engine {

// At interrupt time, with the pool dry: the client's song stops playing and recording, and the main
// window is asked, by a posted Stop command, to stop the transport.
void StopTransportForDryPool();
// At window time, when a refill failed with the pool still overdrawn: during a recording the main
// window hears of it at once, by a sent Stop command.
void ReportRefillFailure();

} // namespace engine
