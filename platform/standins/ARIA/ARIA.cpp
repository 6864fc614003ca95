// A card vendor's driver reached through one request function.

#include "StandinLibrary.h"

using namespace platform::card::vendor;

QOR_STANDIN_LIBRARY("ARIA.DRV")
QOR_EXPORTS(QOR_STANDIN_EXPORT(1, "AriaMsg", AriaMsg));
