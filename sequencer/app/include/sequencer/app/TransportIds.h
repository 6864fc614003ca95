#pragma once
// The transport pane's controls as commands of the main window. Their codes in the high word of
// lParam are the bitmap buttons' notifications (CN_); the engine's stop comes with 0xFFFF.

#include "controls/Fadro.h"

inline constexpr WPARAM IDC_REWIND = 700;
inline constexpr WPARAM IDC_STOP = 701;
inline constexpr WPARAM IDC_PLAY = 702;
inline constexpr WPARAM IDC_PAUSE = 703;
inline constexpr WPARAM IDC_RECORD = 704;
inline constexpr WPARAM IDC_FORWARD = 705;

inline constexpr WORD kCodeEngineStop = 0xFFFF;
