// Ids of BRISANTA's dialog controls, shared by its resource script and its code.
#pragma once

// Main panel
#define IDC_MAIN_POWER 780
#define IDC_MAIN_MIDI 781
#define IDC_MAIN_DAT 782
#define IDC_MAIN_CD 783
#define IDC_MAIN_MIXER 784
#define IDC_MAIN_HELP 790

// Player panels: time display, lamps, transport buttons, play-list buttons and lists
#define IDC_MINUTES 600
#define IDC_SECONDS 601
#define IDC_ITEM_NUMBER 602
#define IDC_PLAY_LAMP 603
#define IDC_PAUSE_LAMP 604
#define IDC_METER_LEFT_LABEL 608
#define IDC_METER_RIGHT_LABEL 609
#define IDC_METER_SCALE_FIRST 611
#define IDC_METER_SCALE_LAST 615
#define IDC_LAMP_PLAYLIST 617
#define IDC_LAMP_SHUFFLE 618
#define IDC_LAMP_LOOP 619
#define IDC_LAMP_SINGLE 620
#define IDC_MIDI_CHANNELS 621
#define IDC_SONG_TITLE 786
#define IDC_STOP 700
#define IDC_PLAY 701
#define IDC_PAUSE 702
#define IDC_REWIND 703
#define IDC_FORWARD 704
#define IDC_RECORD 705
#define IDC_EDIT 706
#define IDC_NEXT 720
#define IDC_PREVIOUS 721
#define IDC_LIST_EDIT 722
#define IDC_PATHS 733
#define IDC_NAMES 734
#define IDC_PATHS_BACKUP 735
#define IDC_MODE 737
#define IDC_CD_LENGTHS 759
#define IDC_NAMES_BACKUP 760

// The about box
#define IDC_ABOUT_VERSION 787
#define IDC_ABOUT_DATE 788
#define IDC_ABOUT_EDITION 789
