/*
 * Turns a row of light into finished pixels. RenderRow runs the steps of the grade over the whole
 * row in place, one after another, and Write then clamps, packs and copies the result out. The
 * loops take whole vectors, so they lean on the margin that a Plane has after its width.
 */
#include "Render.h"

namespace VireoSDK {
namespace {

Ints PackBytes(const Pixels& inSignal)
{
    constexpr auto kOpaque = static_cast<std::int32_t>(0xFF000000);
    // Adding a half before truncating rounds to the nearest code: 0.5 becomes 127.5 + 0.5 = 128.
    // Levels must be clamped already, or a channel would spill into the bits of its neighbour.
    const auto quantize = [](Floats inLevel) { return Truncate(inLevel * UINT8_MAX + 0.5f); };
    return quantize(inSignal.mBlue) | quantize(inSignal.mGreen) << 8 | quantize(inSignal.mRed) << 16 | kOpaque;
}

std::array<Floats, kLanes> PackFloats(const Pixels& inSignal)
{
    return Transpose({inSignal.mBlue, inSignal.mGreen, inSignal.mRed, Splat(1)});
}

/// Each step is a loop of its own over a row that is in the cache: short loops let the processor overlap their turns.
[[gnu::flatten]] void Transform(PixelRow ioRow, int inWidth, const auto& inStep)
{
    // The last turn may run past the width, into the row's margin.
    for (int x = 0; x < inWidth; x += kLanes)
        ioRow.Set(x, inStep(ioRow.Get(x)));
}

template <auto Pack>
void Write(PixelRow inRow, int inWidth, std::byte* outPixels)
{
    constexpr std::size_t kPixelBytes = sizeof(Pack(Pixels())) / kLanes;
    const auto write = [&](int inColumn, int inCount) {
        const auto packed = Pack(Clamp(inRow.Get(inColumn)));
        // Copying bytes puts no demand on the alignment of the output.
        std::memcpy(outPixels + inColumn * kPixelBytes, &packed, inCount * kPixelBytes);
    };
    int x = 0;
    for (; x + kLanes <= inWidth; x += kLanes)
        write(x, kLanes);
    // What is left is less than a vector, and may be nothing. A full vector is still read and
    // packed, but only the remaining pixels are copied, so nothing is written past the row's end.
    write(x, inWidth - x);
}

} // namespace

std::size_t GetBytesPerPixel(SdkPixelType inType)
{
    switch (inType)
    {
    case SdkPixelType::BGRA8:
        return 4 * sizeof(std::uint8_t);
    case SdkPixelType::BGRAFloat:
        return 4 * sizeof(float);
    }
    return 0;
}

void RenderRow(PixelRow ioRow, int inWidth, const Grade& inGrade, SdkPixelType inType, std::byte* outPixels)
{
    // The order matters: the tones take light that is already in the output's primaries, and the
    // saturation and the LUT work on the signal that the tones give.
    Transform(ioRow, inWidth, [matrix = inGrade.mToOutput](const Pixels& inLight) { return matrix * inLight; });
    Transform(ioRow, inWidth, [&](const Pixels& inLight) { return inGrade.mTones.Apply(inLight); });
    if (inGrade.mCdlSaturation)
        Transform(ioRow, inWidth,
                  [matrix = *inGrade.mCdlSaturation](const Pixels& inSignal) { return matrix * inSignal; });
    if (inGrade.mLut)
        Transform(ioRow, inWidth, [&](const Pixels& inSignal) { return inGrade.mLut->Apply(Clamp(inSignal)); });

    if (inType == SdkPixelType::BGRA8)
        Write<PackBytes>(ioRow, inWidth, outPixels);
    else
        Write<PackFloats>(ioRow, inWidth, outPixels);
}

} // namespace VireoSDK
