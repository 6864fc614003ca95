// A card vendor's mixer library that posts its change codes to the windows that loaded it.

#include "StandinLibrary.h"

using namespace platform::card::vendor;

QOR_STANDIN_LIBRARY("AWP2MIX.DLL")
QOR_EXPORTS(QOR_STANDIN_EXPORT(1, "MixerExist", MixerExist), QOR_STANDIN_EXPORT(2, "LoadMixer", LoadMixer),
    QOR_STANDIN_EXPORT(3, "UnloadMixer", UnloadMixer), QOR_STANDIN_EXPORT(4, "MIXERCONTROL", MixerControl));
