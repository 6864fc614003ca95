// The mixer manager library: the mixer interface for systems whose MMSYSTEM lacks it.

#include "MixerExports.h"
#include "StandinLibrary.h"

QOR_STANDIN_LIBRARY("MSMIXMGR.DLL")
QOR_MIXER_EXPORTS();
