#pragma once
// The card fixture with FADRO loaded and a plain window holding the controls a test adds, so that
// groups can bind them by id.

#include "CardFixture.h"
#include "cardmixer/ControlGroup.h"
#include "controls/Fadro.h"
#include "controls/FadroImports.h"
#include "platform/Dialogs.h"
#include "platform/Windows.h"

namespace cardmixer::testing {

class PanelFixture : public CardFixture {
protected:
    PanelFixture()
    {
        m_fadro = LoadLibrary(kFadroModule);
        EXPECT_TRUE(BindFadroImports(m_fadro));
        WNDCLASS wc {};
        wc.lpfnWndProc = &DefWindowProc;
        wc.lpszClassName = "GroupTestPanel";
        RegisterClass(&wc);
        m_panel = CreateWindow("GroupTestPanel", "", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, HWND(), HMENU(), HINSTANCE(), nullptr);
    }
    ~PanelFixture() override
    {
        DestroyWindow(m_panel);
        FreeLibrary(m_fadro);
    }

    HWND AddControl(const char* className, int id, DWORD style = 0)
    {
        return CreateWindow(className, "", WS_CHILD | WS_VISIBLE | style, 10 + 20 * (id % 16), 10, 18, 100, m_panel,
            HMENU(id), HINSTANCE(), nullptr);
    }
    HWND AddSlider(int id) { return AddControl(kBitmapSliderClass, id, SLBS_VERTICAL); }
    // The user moves a slider to a value and the group hears of it.
    BOOL MoveSlider(ControlGroup& group, int id, int16_t value)
    {
        SendDlgItemMessage(m_panel, id, CM_SETPOS, static_cast<WPARAM>(99 - value), 0);
        return group.OnCommand(id, GetDlgItem(m_panel, id), CN_THUMBMOVE);
    }
    BOOL Press(ControlGroup& group, int id, WORD code) { return group.OnCommand(id, GetDlgItem(m_panel, id), code); }
    int16_t Shown(int id) { return static_cast<int16_t>(99 - SendDlgItemMessage(m_panel, id, CM_GETPOS, 0, 0)); }
    bool Lit(int id) { return SendDlgItemMessage(m_panel, id, CM_GETSTATE, 0, 0) != 0; }

    HINSTANCE m_fadro;
    HWND m_panel;
};

} // namespace cardmixer::testing
