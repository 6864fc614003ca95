#pragma once
// The press and release machine that "Chk" and "Swi" share: one switch of a class at a time is
// pressed, by the mouse (captured) or by the space key, and toggles at a release inside.

#include "LibraryState.h"

namespace fadro {

struct SwitchInteraction {
    HWND mousePressed;
    HWND keyPressed;
    bool inside;
    WORD pressedLook;
};

struct SwitchKind {
    // A press leaves the look alone (a latched "Chk", an on "Swi").
    bool (*staysIn)(HWND hwnd);
    // A completed release brings the look out (on, or a momentary "Chk").
    bool (*springsOut)(HWND hwnd);
    WORD (*state)(HWND hwnd);
    void (*changeLook)(HWND hwnd);
    void (*setState)(HWND hwnd, WORD state);
    WORD (*releaseCode)(bool control, bool shift);
};

bool Operated(const SwitchInteraction& shared, HWND hwnd);
// Mouse and space-key messages; false for any other message.
bool SwitchInput(SwitchInteraction& shared, const SwitchKind& kind, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// A switch going away is operated no more.
void ForgetSwitch(SwitchInteraction& shared, HWND hwnd);

} // namespace fadro
