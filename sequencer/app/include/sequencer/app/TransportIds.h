#pragma once
// The transport pane's controls as commands of the main window, and the button codes they carry in
// the high word of lParam (the bitmap buttons' notification codes; the engine's stop uses 0xFFFF).

#include "platform/Types.h"

inline constexpr WPARAM IDC_REWIND = 700;
inline constexpr WPARAM IDC_STOP = 701;
inline constexpr WPARAM IDC_PLAY = 702;
inline constexpr WPARAM IDC_PAUSE = 703;
inline constexpr WPARAM IDC_RECORD = 704;
inline constexpr WPARAM IDC_FORWARD = 705;

inline constexpr WORD kCodePressed = 1;
inline constexpr WORD kCodeDoublePressed = 2;
inline constexpr WORD kCodeRepeat = 3;
inline constexpr WORD kCodeReleased = 4;
inline constexpr WORD kCodeEngineStop = 0xFFFF;
