#pragma once

#include "ClipFormat.h"
#include "Sensor.h"
#include "VireoSDK/ClipMaker.h"

#include <span>
#include <vector>

namespace VireoSDK {

/// One track of the test scene, as the sensor records it.
class SceneTrack
{
public:
    /// Everything but the neutral patch is lit by `inLight`.
    SceneTrack(int inWidth, int inHeight, std::uint32_t inTrack, WhiteBalance inLight);

    /// The frame lasts until the next call.
    std::span<const SensorSample> Shoot(std::uint32_t inFrame);

private:
    /// What reaches the sensor at a sample of the still part of the scene.
    Color GetStillLight(int inColumn, int inRow) const;
    void Record(int inColumn, int inRow, const Color& inLight);

    int mWidth;
    int mHeight;
    std::uint32_t mTrack;
    Matrix mMainLight;
    Matrix mPatchLight;
    std::vector<SensorSample> mSamples;
};

} // namespace VireoSDK
