#pragma once
// Ids shared by TROMVEL's code and its resource script.

#define IDM_ABOUT 100
#define IDM_HOTKEY 101
#define IDM_ONTOP 102
#define CMD_MIXER_TOGGLE 970

#define IDC_HOTKEY_KEY 791
#define IDC_HOTKEY_ALT 793
#define IDC_HOTKEY_SHIFT 794

#define IDS_DRIVER_MID 580
#define IDS_DRIVER_PID 581
#define IDS_DRIVER_NAME 582
