#pragma once
// What every stand-in of a sound-card vendor's library shares: it loads only when the card's
// software put it in the system folder, and offers only the exports that copy has.

#include "card/VendorLibraries.h"
#include "platform/Tasks.h"

#define QOR_STANDIN_LIBRARY(fileName)                                                                                \
    QOR_PUBLIC int LibMain(HINSTANCE, WORD, WORD, LPSTR) { return platform::card::LibraryMayLoad(fileName) ? 1 : 0; } \
    QOR_PUBLIC bool qor_module_export_filter(const char* name) { return platform::card::LibraryExports(fileName, name); }

#define QOR_STANDIN_EXPORT(ordinal, name, fn) { ordinal, name, reinterpret_cast<const void*>(&fn) }
