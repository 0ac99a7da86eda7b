/*
 * Filters one row with a binomial blur of five by five, done in two passes. The first blurs down
 * the columns into a scratch row, whose margins are then mirrored, and the second blurs along that
 * row. What the blur takes from the light is its fine structure, and changes to its luma and
 * chroma are added back to the light separately.
 */
#include "DetailFilter.h"

namespace VireoSDK {
namespace {

constexpr int kBlurredDown = 0;
constexpr int kResult = 1;
/// Sharpening takes no more than this share of a pixel's light: beside a highlight it would leave black.
constexpr float kDeepestUndershoot = 0.4f;

/// The binomial blur of what `inGet` gives for the offsets -2 to 2.
Pixels Blur(const auto& inGet)
{
    // The weights 1, 4, 6, 4, 1 add up to 16, so an even area passes unchanged.
    return ((inGet(-2) + inGet(2)) + (inGet(-1) + inGet(1)) * Splat(4) + inGet(0) * Splat(6)) * Splat(1.f / 16);
}

Floats GetLuma(const Pixels& inPixels)
{
    return (inPixels.mRed + 2 * inPixels.mGreen + inPixels.mBlue) / 4;
}

} // namespace

PixelRow DetailFilter::Run(Planes& inLight, int inRow, int inHeight, Detail inDetail)
{
    const int width = inLight.GetWidth();
    mRows.Shape(width, {kBlurredDown, kResult + 1});
    const PixelRow blurredDown = mRows[kBlurredDown];
    const PixelRow result = mRows[kResult];

    std::array<PixelRow, 2 * kReach + 1> source{};
    for (int offset = -kReach; offset <= kReach; ++offset)
        source[kReach + offset] = inLight[Reflect(inRow + offset, inHeight)];
    for (int x = 0; x < width; x += kLanes)
        blurredDown.Set(x, Blur([&](int inOffset) { return source[kReach + inOffset].Get(x); }));
    // The second pass reads two columns beyond either end, so this has to follow the whole first
    // pass.
    mRows.MirrorMargins(kBlurredDown);

    for (int x = 0; x < width; x += kLanes)
    {
        const Pixels light = source[kReach].Get(x);
        const Pixels fine = light - Blur([&](int inOffset) { return blurredDown.Get(x + inOffset); });
        const Floats fineLuma = GetLuma(fine);
        const Floats lumaChange = fineLuma * (inDetail.mLumaGain - 1);
        // The floor binds only when sharpening. With a gain of 2 and luma 0.5, a fine luma of -0.3
        // would take 0.3 away, but the floor stops it at 0.2. Otherwise the floor is the change
        // itself and Max alters nothing.
        const Floats lowest = inDetail.mLumaGain > 1 ? -kDeepestUndershoot * GetLuma(light) : lumaChange;
        // Fine structure less its own luma has a luma of zero, so this changes colour and leaves
        // brightness alone.
        const Pixels chromaChange = (fine - Grey(fineLuma)) * Splat(inDetail.mChromaGain - 1);
        result.Set(x, light + Grey(Max(lumaChange, lowest)) + chromaChange);
    }
    return result;
}

} // namespace VireoSDK
