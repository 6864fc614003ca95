#pragma once
// The ids of TESTDLG's dialog templates and their controls, shared by its resource script and the
// dialog tests.

#define IDC_LABEL 101
#define IDC_NAME 102
#define IDC_GROUP 103
#define IDC_NORMAL 104
#define IDC_LOOP 105
#define IDC_SHUFFLE 106
#define IDC_LIST 107
#define IDC_COMBO 108
#define IDC_SCROLL 109
#define IDC_PICTURE 110
#define IDC_NOTES 111
