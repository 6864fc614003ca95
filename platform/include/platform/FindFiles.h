#pragma once
// The run time's directory search: the files of a folder whose names match a DOS pattern ("*" and
// "?"), one at a time, as bare upper-case 8.3 names. Host names that do not fit 8.3 are not seen.

#include "platform/Types.h"

inline constexpr unsigned _A_NORMAL = 0x00;
inline constexpr unsigned _A_RDONLY = 0x01;
inline constexpr unsigned _A_SUBDIR = 0x10;

struct find_t {
    char reserved[21]; // the search's own state
    char attrib;
    unsigned short wr_time;
    unsigned short wr_date;
    long size;
    char name[13];
};

// 0 with the first match in `found`; 2 when the folder holds no match or does not exist.
// Folders are found only when `attributes` asks for _A_SUBDIR.
unsigned _dos_findfirst(const char* pattern, unsigned attributes, find_t* found);
// 0 with the next match; 18 when there is none left.
unsigned _dos_findnext(find_t* found);
