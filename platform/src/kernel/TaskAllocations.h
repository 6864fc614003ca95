#pragma once
// Under the leak checker: the heap blocks each program task's own thread allocated and has not freed.
// A task ended where it stands never frees them, and what pointed at them may go with the libraries
// it held, so at its end the checker is told they are not leaks. Without the checker both calls do
// nothing.

#include <cstdint>

namespace platform {

// From now on the calling thread's allocations belong to the task with this serial.
void OwnAllocationsFor(uint64_t taskSerial);
// The task was ended where it stood: its blocks still live are not reported as leaks. Blocks the
// platform made on its thread for others and that truly leak later are excused with them.
void ExcuseAllocationsOf(uint64_t taskSerial);

} // namespace platform
