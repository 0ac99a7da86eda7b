#pragma once

#include "VireoSDK/Settings.h"

#include <vector>

namespace VireoSDK {

/// A tone curve as the curve editor draws it: the uniform cubic B-spline of the five points that starts in the first
/// and ends in the last, flat beyond them. Where the points make it run backwards, it jumps.
class Spline
{
public:
    explicit Spline(const SdkCurve& inCurve);

    float operator()(float inX) const;

private:
    std::vector<float> mXs;
    std::vector<float> mYs;
};

} // namespace VireoSDK
