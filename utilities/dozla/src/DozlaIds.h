#pragma once
// Ids of DOZLA's setup dialog, shared by its resource script and its code.

#define IDC_SAVERLIST 400
#define IDC_SAVERSETUP 401
#define IDC_MIDIFILE 402
#define IDC_BROWSE 403
#define IDC_NOTE 101
