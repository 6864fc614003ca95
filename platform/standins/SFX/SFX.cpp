// A card vendor's driver with a volume and fixed switches.

#include "StandinLibrary.h"

using namespace platform::card::vendor;

QOR_STANDIN_LIBRARY("SFX.DRV")
QOR_EXPORTS(QOR_STANDIN_EXPORT(1, "SetVolume", SfxSetVolume), QOR_STANDIN_EXPORT(2, "GetVolume", SfxGetVolume),
    QOR_STANDIN_EXPORT(3, "MixOn", SfxMixOn), QOR_STANDIN_EXPORT(4, "MixOff", SfxMixOff),
    QOR_STANDIN_EXPORT(5, "MicLevel", SfxMicLevel), QOR_STANDIN_EXPORT(6, "LineLevel", SfxLineLevel),
    QOR_STANDIN_EXPORT(7, "CDHight", SfxCdHigh), QOR_STANDIN_EXPORT(8, "CDLow", SfxCdLow));
