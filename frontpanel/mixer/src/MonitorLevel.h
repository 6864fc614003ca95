#pragma once
// The monitor level (input to output) that the front panel's mixer sets directly on the sound
// card's controller chip and its codec, and keeps in BRISANTA.INI [DURNOVA] "Monitor".

#include "platform/Types.h"

// 1 when the controller chip answers; the unlock value of the variant found is kept.
[[nodiscard]] int DetectQuanzChip();
// The codec's base port, 0 when none.
[[nodiscard]] WORD GetCodecBase();

// The channel functions of the monitor channel: the level in the low word (0 to 65535). Both
// answer 0; the read gives the kept level on the left and 0 on the right, loading it from the INI
// file on its first call.
WORD SetMonitorLevel(WORD parameter, DWORD value);
WORD GetMonitorLevel(WORD parameter, DWORD* value);

void SaveMonitorLevel();
void LoadMonitorLevel();

// Forgets the kept level and the variant found, as a new run of the program starts.
void ResetMonitorLevel();
