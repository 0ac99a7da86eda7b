#include "HdrBlend.h"

#include "Fields.h"
#include "Sensor.h"

#include <cmath>

namespace VireoSDK {
namespace {

/// The dark exposure's share where the normal one is sound.
constexpr float kBaseShare = 0.25f;
/// Between these fractions of the clip level the dark exposure takes over.
constexpr float kHandOverStart = 0.6f;
constexpr float kHandOverEnd = 0.9f;
/// Exposures that differ by this fraction of their light, above the noise, show something that moved.
constexpr float kMotionThreshold = 0.25f;
constexpr float kNoiseLevel = 0.01f;
/// Light above the knee is compressed, the more so the higher the bias.
constexpr float kKnee = 0.4f;
constexpr float kCompressionPerBias = 1.5f;

/// 1 where the exposures show the same, falling to 0 where something moved between them.
Floats GetStillness(const Pixels& inNormal, const Pixels& inDark)
{
    const Pixels change = inDark - inNormal;
    const Floats largest = Max(change.GetHighest(), -change.GetLowest());
    return Clamp(1 - largest / (kMotionThreshold * inNormal.GetHighest() + kNoiseLevel));
}

/// Scales the channels alike, which keeps the colour.
Pixels Compress(const Pixels& inLight, float inAmount)
{
    Floats divisor = 1 + inAmount * Max(inLight.GetHighest() - kKnee, Floats{});
    for (int lane = 0; lane < kLanes; ++lane)
        divisor[lane] = std::sqrt(divisor[lane]);
    return inLight * (1 / divisor);
}

} // namespace

void BlendExposures(PixelRow ioNormal, PixelRow inDark, int inWidth, float inClipLevel,
                    const SdkHdrProcessingSettings& inSettings)
{
    const bool followsMotion = inSettings.mBlendKind == SdkHdrBlendKind::SmoothMotion;
    const float compression = kCompressionPerBias * (1 + LimitHdrBias(inSettings.mBias));
    for (int x = 0; x < inWidth; x += kLanes)
    {
        const Pixels normal = ioNormal.Get(x);
        const Pixels dark = inDark.Get(x) * Splat(kTrackRatio);
        const Floats fullness = normal.GetHighest() / inClipLevel;
        const Floats needed = Clamp((fullness - kHandOverStart) / (kHandOverEnd - kHandOverStart));
        const Floats base = followsMotion ? kBaseShare * GetStillness(normal, dark) : Splat(kBaseShare);
        ioNormal.Set(x, Compress(normal + (dark - normal) * Max(needed, base), compression));
    }
}

} // namespace VireoSDK
