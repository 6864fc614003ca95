#pragma once
// Ids shared by CROONA's code and its resource script.

#define IDD_KARAOKE 15
#define IDC_STATEICON 10
#define IDC_TOGGLE 11
#define IDM_ABOUT 12
#define IDM_SEPARATOR 13
#define IDM_ONTOP 14
