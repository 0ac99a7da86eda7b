#include "Sensor.h"

#include "ColorSpaces.h"
#include "Fields.h"

#include <algorithm>
#include <cmath>

namespace VireoSDK {
namespace {

/// Red and blue fill later than green, which leaves something to recover highlights from.
constexpr Color kSensitivity = {0.55f, 1, 0.7f};
constexpr float kTintPerStop = 200;
constexpr int kBisections = 20;

/// Krystek's approximation of the Planckian locus, good from 1000 to 15000 K.
Chromaticity GetBlackBody(double inKelvin)
{
    const auto quadratic = [&](double inA, double inB, double inC) { return inA + (inB + inC * inKelvin) * inKelvin; };
    const double u = quadratic(0.860117757, 1.54118254e-4, 1.28641212e-7) / quadratic(1, 8.42420235e-4, 7.08145163e-7);
    const double v = quadratic(0.317398726, 4.22806245e-5, 4.20481691e-8) / quadratic(1, -2.89741816e-5, 1.61456053e-7);
    const double divisor = 2 * u - 8 * v + 4;
    return {static_cast<float>(3 * u / divisor), static_cast<float>(2 * v / divisor)};
}

float GetWarmth(const Color& inResponse)
{
    return inResponse[kRed] / inResponse[kBlue];
}

} // namespace

Color GetResponse(WhiteBalance inLight)
{
    const Color response = Diagonal(kSensitivity) * kRec709ToCamera * ToRec709(GetBlackBody(inLight.mKelvin));
    const float green = response[kGreen] * std::exp2(inLight.mTint / kTintPerStop);
    return {response[kRed] / green, 1, response[kBlue] / green};
}

WhiteBalance FindWhiteBalance(const Color& inResponse)
{
    // Red against blue depends on the temperature alone; what is left in green is the tint.
    float warmest = kLowestKelvin;
    float coolest = kHighestKelvin;
    for (int step = 0; step < kBisections; ++step)
    {
        const float middle = (warmest + coolest) / 2;
        (GetWarmth(GetResponse({middle, 0})) > GetWarmth(inResponse) ? warmest : coolest) = middle;
    }
    const float kelvin = std::round(warmest);

    const Color balanced = Invert(Diagonal(GetResponse({kelvin, 0}))) * inResponse;
    const float tint = kTintPerStop * std::log2(balanced[kGreen] / std::sqrt(balanced[kRed] * balanced[kBlue]));
    return {kelvin, std::clamp(tint, -kLargestTint, kLargestTint)};
}

} // namespace VireoSDK
