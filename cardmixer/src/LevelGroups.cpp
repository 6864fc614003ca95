/*
 * Slider groups turn control movements into left and right levels for a mixer line, and turn
 * levels read back from the line into slider positions. A command stores the levels in m_line and
 * then calls Apply, while Refresh reads the line first and sets the sliders from it. The volume
 * and pan group converts between its two values and the level pair with integer square roots, so
 * that turning pan keeps the loudness roughly even. Stereo groups share one lock flag that makes
 * the second slider follow the first.
 */
#include "cardmixer/LevelGroups.h"

#include <algorithm>

namespace cardmixer {

namespace {

// Shared by every StereoLevelGroup, so one lock switch governs all stereo pairs on the panel at
// once.
bool g_lock = true;

int16_t Clamped(int value) { return static_cast<int16_t>(std::clamp(value, 0, static_cast<int>(kTopValue))); }

} // namespace

// Works out the root one binary digit at a time and rounds down. For 10, bit drops to 4: 10 >= 4
// leaves value 6 and root 4; with bit 1, 6 >= 5 leaves value 1 and root 3, which is returned. Zero
// ends the first loop with bit at 0 and returns 0.
uint32_t IntegerSquareRoot(uint32_t value)
{
    uint32_t root = 0;
    uint32_t bit = 1u << 30;
    while (bit > value)
        bit >>= 2;
    while (bit) {
        if (value >= root + bit) {
            value -= root + bit;
            root = (root >> 1) + bit;
        } else {
            root >>= 1;
        }
        bit >>= 2;
    }
    return root;
}

// The products stay within 16 bits: at most 70 × 99.
StereoLevels LevelsFromVolumePan(int16_t volume, int16_t pan)
{
    // A share of 50 has root 50 and passes the volume unchanged. Volume 80 with pan 50 gives left
    // 80, and right, with share 49 and root 49, gives 49 * 80 / 50 = 78. Larger shares can exceed
    // the top, as 70 * 99 / 50 = 138 does, so the result is clamped.
    const auto side = [volume](int share) {
        const auto root = static_cast<int16_t>(IntegerSquareRoot(static_cast<uint32_t>(std::max(0, 50 * share))));
        return Clamped(static_cast<int16_t>(root * volume) / 50);
    };
    return { side(pan), side(kTopValue - pan) };
}

// Reverses LevelsFromVolumePan, but rounding down loses a little: levels 80 and 78 give a sum of
// 12484, volume 79 and pan 50.
VolumePan VolumePanFromLevels(int16_t left, int16_t right)
{
    const auto leftSquare = static_cast<uint32_t>(left * left);
    const uint32_t sum = leftSquare + static_cast<uint32_t>(right * right);
    const auto volume = static_cast<int16_t>(IntegerSquareRoot(sum * 50 / kTopValue));
    // Two silent channels hold no pan, so the centre is reported, which also avoids dividing by
    // zero.
    const auto pan = sum == 0 ? kPanCentre : static_cast<int16_t>(leftSquare * kTopValue / sum);
    return { volume, pan };
}

void SetLock(int16_t value) { g_lock = value > 0; }
bool LockIsOn() { return g_lock; }

LevelGroup::LevelGroup(HWND dialog, int sliderId, BYTE channel, int16_t defaultValue)
    : LineGroup(channel, defaultValue)
    , m_slider(AddControl(std::make_unique<SliderControl>(dialog, sliderId)))
{
}

// Returning 0 for a control of another group lets the caller offer the command elsewhere.
BOOL LevelGroup::OnCommand(int id, HWND, WORD)
{
    if (!OwnsControl(id))
        return 0;
    m_line->left = m_line->right = m_slider.Get();
    m_line->Apply();
    return 1;
}

void LevelGroup::Refresh()
{
    m_line->Refresh();
    m_slider.Set(m_line->left);
}

void LevelGroup::SetDefault()
{
    m_line->left = m_line->right = defaultValue;
    m_slider.Set(m_line->left);
    m_line->Apply();
}

StereoLevelGroup::StereoLevelGroup(HWND dialog, int leftId, int rightId, BYTE channel, int16_t defaultValue)
    : LineGroup(channel, defaultValue)
    , m_left(AddControl(std::make_unique<SliderControl>(dialog, leftId)))
    , m_right(AddControl(std::make_unique<SliderControl>(dialog, rightId)))
{
}

BOOL StereoLevelGroup::OnCommand(int id, HWND, WORD)
{
    if (!OwnsControl(id))
        return 0;
    const bool leftMoved = id == m_left.id;
    SliderControl& moved = leftMoved ? m_left : m_right;
    SliderControl& other = leftMoved ? m_right : m_left;
    int16_t& movedLevel = leftMoved ? m_line->left : m_line->right;
    int16_t& otherLevel = leftMoved ? m_line->right : m_line->left;
    int16_t& movedLast = leftMoved ? m_lastLeft : m_lastRight;
    int16_t& otherLast = leftMoved ? m_lastRight : m_lastLeft;
    // The moved slider is stored before the lock is looked at, because the follower's new place is
    // computed from it.
    movedLevel = moved.Get();
    if (g_lock) {
        // The other slider shifts by the same distance. If the left goes from 40 to 50 while the
        // right stands at 60, the right becomes 50 + 60 - 40 = 70. Clamping at either end shrinks
        // the gap between them.
        const int16_t followed = Clamped(movedLevel + other.Get() - movedLast);
        other.Set(followed);
        otherLast = followed;
        otherLevel = followed;
    }
    // Updated last, since the line above needs the old position, and updated without the lock too,
    // so that locking later does not replay earlier movement.
    movedLast = movedLevel;
    m_line->Apply();
    return 1;
}

void StereoLevelGroup::Refresh()
{
    m_line->Refresh();
    m_left.Set(m_line->left);
    m_right.Set(m_line->right);
    // The next locked move is measured from these refreshed positions, not from where the sliders
    // stood before.
    m_lastLeft = m_line->left;
    m_lastRight = m_line->right;
}

void StereoLevelGroup::SetDefault()
{
    m_line->left = m_line->right = m_lastLeft = m_lastRight = defaultValue;
    m_left.Set(m_line->left);
    m_right.Set(m_line->right);
    m_line->Apply();
}

VolumePanGroup::VolumePanGroup(HWND dialog, int volumeId, int panId, BYTE channel)
    : LineGroup(channel, kLevelDefault)
    , m_volume(AddControl(std::make_unique<SliderControl>(dialog, volumeId)))
    , m_pan(AddControl(std::make_unique<SliderControl>(dialog, panId)))
{
}

BOOL VolumePanGroup::OnCommand(int id, HWND, WORD)
{
    if (!OwnsControl(id))
        return 0;
    // Just the moved control is read; the other value comes from the member, so repeated moves do
    // not pile up the rounding of the conversions.
    if (id == m_volume.id)
        volume = m_volume.Get();
    else
        pan = m_pan.Get();
    ApplyVolumeAndPan();
    return 1;
}

void VolumePanGroup::ApplyVolumeAndPan()
{
    const StereoLevels levels = LevelsFromVolumePan(volume, pan);
    m_line->left = levels.left;
    m_line->right = levels.right;
    m_line->Apply();
}

void VolumePanGroup::Refresh()
{
    m_line->Refresh();
    // The line stores levels, not volume and pan, so both are recomputed here and may come back a
    // step lower than the user set them.
    const VolumePan shown = VolumePanFromLevels(m_line->left, m_line->right);
    volume = shown.volume;
    pan = shown.pan;
    m_volume.Set(volume);
    m_pan.Set(pan);
}

void VolumePanGroup::SetDefault()
{
    // The default goes to both channels directly rather than through LevelsFromVolumePan, so they
    // start out equal.
    m_line->left = m_line->right = volume = kLevelDefault;
    pan = kPanCentre;
    m_volume.Set(volume);
    m_pan.Set(pan);
    m_line->Apply();
}

} // namespace cardmixer
