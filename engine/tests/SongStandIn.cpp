// The engine never builds a song: the sequencer core does. The client blocks these tests register
// hold an empty one, without the parts the core would make.

#include "engine/Song.h"

Song::Song() = default;

Song::~Song() = default;
