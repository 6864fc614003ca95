#pragma once
// A block with its events as raw bytes in a file: its base time and slot count (the end marker
// included), then the slots as stored. The chain pointers stay in memory: a block read back keeps
// its own neighbours and slot array.

#include "engine/EventBlock.h"

#include "platform/Files.h"

// Bytes written, or HFILE_ERROR when the file took fewer.
UINT WriteBlock(const EventBlock& block, HFILE file);

// Fills the block from the file. FALSE, the block untouched, when the file ends early or the image
// is not a block that fits: no slot array, a count of 0 or beyond the block's slots, slots out of
// time order, or no end marker in the last slot.
[[nodiscard]] BOOL ReadBlock(EventBlock& block, HFILE file);
