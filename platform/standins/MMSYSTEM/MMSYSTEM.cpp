// The multimedia system library as a module, resident from the start; its mixer functions exist
// only on a system with the mixer interface.

#include "MixerExports.h"
#include "card/VendorLibraries.h"

QOR_EXPORT_FILTER(platform::card::MmSystemExports);
QOR_MIXER_EXPORTS();
