#pragma once
// Where a player unit starts when it opens: at the track its command-line entry names (the first
// item when there is no entry), playing unless the entry says to stay stopped.

#include <cstdint>

class CommandLine;
class PlayListBase;
class Transport;

void StartFromCommandLine(const CommandLine* line, uint8_t unit, PlayListBase& list, Transport& transport);
