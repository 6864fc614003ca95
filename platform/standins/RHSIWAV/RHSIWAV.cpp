// A card vendor's driver that chooses the wave devices in use.

#include "StandinLibrary.h"

using namespace platform::card::vendor;

QOR_STANDIN_LIBRARY("RHSIWAV.DRV")
QOR_EXPORTS(QOR_STANDIN_EXPORT(1, "GetWodmDevice", GetWodmDevice), QOR_STANDIN_EXPORT(2, "SetWodmDevice", SetWodmDevice),
    QOR_STANDIN_EXPORT(3, "GetWidmDevice", GetWidmDevice), QOR_STANDIN_EXPORT(4, "SetWidmDevice", SetWidmDevice));
