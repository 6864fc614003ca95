#pragma once
// The program's help file: its module's file name with "hlp" after the last '.'. While the object
// lives it is the program's current help path.

#include "platform/Types.h"

#include <string>

class HelpPath {
public:
    explicit HelpPath(HINSTANCE module);
    ~HelpPath();
    HelpPath(const HelpPath&) = delete;
    HelpPath& operator=(const HelpPath&) = delete;

    LPCSTR Path() const { return m_path.c_str(); }
    // The current help path, or null.
    static const HelpPath* Current();

private:
    std::string m_path;
};
