/*
 * Supplies one macro that a module's source places at file scope, so that each module using it
 * offers the same numbers, names and functions. Including the header alone exports nothing.
 */
#pragma once
// The mixer interface's ten functions as a module exports them by name.

#include "platform/Mixer.h"
#include "platform/Tasks.h"

// The casts bring functions of different types to the one pointer type the entries take. The
// closing semicolon is left to the place of use, and each line but the last needs its backslash
// for the macro to go on.
#define QOR_MIXER_EXPORTS()                                                                                          \
    QOR_EXPORTS({ 1, "mixerGetNumDevs", reinterpret_cast<const void*>(&mixerGetNumDevs) },                           \
        { 2, "mixerGetDevCaps", reinterpret_cast<const void*>(&mixerGetDevCaps) },                                   \
        { 3, "mixerGetID", reinterpret_cast<const void*>(&mixerGetID) },                                             \
        { 4, "mixerOpen", reinterpret_cast<const void*>(&mixerOpen) },                                               \
        { 5, "mixerClose", reinterpret_cast<const void*>(&mixerClose) },                                             \
        { 6, "mixerMessage", reinterpret_cast<const void*>(&mixerMessage) },                                         \
        { 7, "mixerGetLineInfo", reinterpret_cast<const void*>(&mixerGetLineInfo) },                                 \
        { 8, "mixerGetLineControls", reinterpret_cast<const void*>(&mixerGetLineControls) },                         \
        { 9, "mixerGetControlDetails", reinterpret_cast<const void*>(&mixerGetControlDetails) },                     \
        { 10, "mixerSetControlDetails", reinterpret_cast<const void*>(&mixerSetControlDetails) })
