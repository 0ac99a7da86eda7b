/*
 * Samples both coordinates of the curve once, so that a lookup is a binary search in the xs and a
 * linear blend of the ys.
 */
#include "Spline.h"

#include <algorithm>
#include <cmath>

namespace VireoSDK {
namespace {

constexpr int kPoints = 5;
constexpr int kStepsPerSegment = 64;

/// One coordinate of the curve, at even steps of its parameter.
std::vector<float> Trace(const SdkCurve& inCurve, int inAxis)
{
    // A point mirrored beyond each end is what makes the curve reach that end.
    std::array<float, kPoints + 2> points{};
    for (int index = 0; index < kPoints; ++index)
        points[index + 1] = inCurve[2 * index + inAxis];
    points.front() = 2 * points[1] - points[2];
    points.back() = 2 * points[kPoints] - points[kPoints - 1];

    std::vector<float> values;
    for (int step = 0; step < (kPoints - 1) * kStepsPerSegment; ++step)
    {
        // Step 130 is segment 2 at t = 2/64, shaped by points[2] to points[5].
        const float* p = &points[step / kStepsPerSegment];
        const float t = static_cast<float>(step % kStepsPerSegment) / kStepsPerSegment;
        const float u = 1 - t;
        const auto inner = [](float inT) { return 4 + inT * inT * (3 * inT - 6); };
        // The weights add up to 6; at t = 0 they are 1, 4, 1 and 0.
        values.push_back((u * u * u * p[0] + inner(t) * p[1] + inner(u) * p[2] + t * t * t * p[3]) / 6);
    }
    values.front() = points[1];
    // The loop stops at t = 63/64, so the end is added, making 257 values.
    values.push_back(points[kPoints]);
    return values;
}

} // namespace

Spline::Spline(const SdkCurve& inCurve) : mXs(Trace(inCurve, 0)), mYs(Trace(inCurve, 1))
{
    // The search needs sorted xs: 0.4, 0.35, 0.5 becomes 0.4, 0.4, 0.5.
    for (std::size_t index = 1; index < mXs.size(); ++index)
        mXs[index] = std::max(mXs[index], mXs[index - 1]);
}

float Spline::operator()(float inX) const
{
    // The first x strictly above inX, so the divisor below is above 0 even among equal xs.
    const std::size_t next = std::upper_bound(mXs.begin(), mXs.end(), inX) - mXs.begin();
    if (next == 0)
        return mYs.front();
    if (next == mXs.size())
        return mYs.back();
    return std::lerp(mYs[next - 1], mYs[next], (inX - mXs[next - 1]) / (mXs[next] - mXs[next - 1]));
}

} // namespace VireoSDK
