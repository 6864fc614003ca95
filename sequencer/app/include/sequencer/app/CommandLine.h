#pragma once
// What the sequencer's command line says: a song to open, or a slave start under a master window
// with the reply mode its switches choose (the slave protocol's own readers).

#include "protocol/SlaveProtocol.h"
