#pragma once
// The groups that show a line's level on sliders: one slider, a left and right pair that may be
// locked together, and a volume slider with a pan slider.

#include "cardmixer/ControlGroup.h"

namespace cardmixer {

inline constexpr int16_t kLevelDefault = 80;
inline constexpr int16_t kPanCentre = 50;

class LevelGroup final : public LineGroup {
public:
    LevelGroup(HWND dialog, int sliderId, BYTE channel, int16_t defaultValue = kLevelDefault);
    BOOL OnCommand(int id, HWND control, WORD code) override;
    void Refresh() override;
    void SetDefault() override;

private:
    SliderControl& m_slider;
};

// Whether moving one slider of a stereo pair moves the other by as much; one state for every pair
// of the program, on at the start.
void SetLock(int16_t value);
[[nodiscard]] bool LockIsOn();

class StereoLevelGroup final : public LineGroup {
public:
    StereoLevelGroup(HWND dialog, int leftId, int rightId, BYTE channel, int16_t defaultValue = kLevelDefault);
    BOOL OnCommand(int id, HWND control, WORD code) override;
    void Refresh() override;
    void SetDefault() override;

private:
    SliderControl& m_left;
    SliderControl& m_right;
    int16_t m_lastLeft = 0;
    int16_t m_lastRight = 0;
};

class VolumePanGroup final : public LineGroup {
public:
    VolumePanGroup(HWND dialog, int volumeId, int panId, BYTE channel);
    BOOL OnCommand(int id, HWND control, WORD code) override;
    void Refresh() override;
    void SetDefault() override;

    int16_t volume = kLevelDefault;
    int16_t pan = kPanCentre;

private:
    void ApplyVolumeAndPan();

    SliderControl& m_volume;
    SliderControl& m_pan;
};

// The truncated integer square root.
[[nodiscard]] uint32_t IntegerSquareRoot(uint32_t value);
// Pan 99 is full left, 0 full right, 50 the centre.
struct StereoLevels {
    int16_t left;
    int16_t right;
};
[[nodiscard]] StereoLevels LevelsFromVolumePan(int16_t volume, int16_t pan);
struct VolumePan {
    int16_t volume;
    int16_t pan;
};
[[nodiscard]] VolumePan VolumePanFromLevels(int16_t left, int16_t right);

} // namespace cardmixer
