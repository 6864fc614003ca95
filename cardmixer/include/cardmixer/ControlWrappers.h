#pragma once
// A panel's controls as the control groups see them: a value 0 to 99 that can be set and read,
// whatever custom control is behind it. A slider shows 99 at the top; switches and latching
// buttons show 0 as off and 99 as on. A control id the panel lacks gives a wrapper that quietly
// does nothing.

#include "platform/Messages.h"

namespace cardmixer {

inline constexpr int16_t kOff = 0;
inline constexpr int16_t kOn = 99;
inline constexpr int16_t kTopValue = 99;

// Sends only to a window that still exists; 0 otherwise.
LRESULT SendToControl(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

class DlgControl {
public:
    DlgControl(HWND dialog, int controlId);
    virtual ~DlgControl() = default;
    DlgControl(const DlgControl&) = delete;
    DlgControl& operator=(const DlgControl&) = delete;

    HWND window; // the dialog's, 0 when it has no such control
    WORD id;
};

class ValueControl : public DlgControl {
public:
    using DlgControl::DlgControl;
    virtual void Set(int16_t value) = 0;
    [[nodiscard]] virtual int16_t Get() = 0;

protected:
    int16_t m_value = 0;
};

// A "Bitmap Slider" turned upside down.
class SliderControl final : public ValueControl {
public:
    SliderControl(HWND dialog, int controlId);
    void Set(int16_t value) override;
    int16_t Get() override;
};

// A switch or a latching "Bitmap Button", optionally with its own on and off pictures.
class StateButton final : public ValueControl {
public:
    // Both bitmap names or none.
    StateButton(HWND dialog, int controlId, LPCSTR onBitmap = nullptr, LPCSTR offBitmap = nullptr);
    ~StateButton() override;
    void Set(int16_t value) override;
    int16_t Get() override { return m_value; }

private:
    HBITMAP m_on;
    HBITMAP m_off;
};

// A plain "Bitmap Button" that only reports presses.
class BitmapButtonControl final : public ValueControl {
public:
    BitmapButtonControl(HWND dialog, int controlId, LPCSTR bitmap = nullptr);
    ~BitmapButtonControl() override;
    void Set(int16_t) override { }
    int16_t Get() override { return 0; }

private:
    HBITMAP m_bitmap;
};

} // namespace cardmixer
