// A card vendor's mixer library: destinations, device volume, tone word and connections.

#include "StandinLibrary.h"

using namespace platform::card::vendor;

// Each entry ties a number and a name string to one function. Callers may look it up by either, so
// a new function takes a new number and leaves 1 to 9 as they are.
QOR_STANDIN_LIBRARY("MMMIXER.DLL")
QOR_EXPORTS(QOR_STANDIN_EXPORT(1, "mixGetNumDevs", mixGetNumDevs), QOR_STANDIN_EXPORT(2, "mixGetDevCaps", mixGetDevCaps),
    QOR_STANDIN_EXPORT(3, "mixOpen", mixOpen), QOR_STANDIN_EXPORT(4, "mixClose", mixClose),
    QOR_STANDIN_EXPORT(5, "mixGetErrorText", mixGetErrorText), QOR_STANDIN_EXPORT(6, "mixGetControl", mixGetControl),
    QOR_STANDIN_EXPORT(7, "mixSetControl", mixSetControl), QOR_STANDIN_EXPORT(8, "mixGetConnections", mixGetConnections),
    QOR_STANDIN_EXPORT(9, "mixSetConnections", mixSetConnections));
