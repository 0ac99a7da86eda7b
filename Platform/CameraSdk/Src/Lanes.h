/*
 * Provides arithmetic on four pixels at once, on top of the compiler's vector extensions. Pixels
 * keeps one vector per channel, so a lane is a pixel and the operators work on all four without
 * branching. Comparisons choose lane by lane, and the order of their operands decides what becomes
 * of a NaN.
 */
#pragma once

#include "Matrix.h"

#include <cstdint>
#include <cstring>

namespace VireoSDK {

/// Four neighbouring pixels at a time, in the vector registers that every 64-bit processor has.
inline constexpr int kLanes = 4;
using Floats = float __attribute__((vector_size(kLanes * sizeof(float))));
using Ints = std::int32_t __attribute__((vector_size(kLanes * sizeof(std::int32_t))));

inline Floats Splat(float inValue)
{
    return Floats{inValue, inValue, inValue, inValue};
}

// Copying by memcpy lets the address have any float's alignment; reading through a Floats pointer
// would require that of the whole vector.
inline Floats Load(const float* inValues)
{
    Floats lanes;
    std::memcpy(&lanes, inValues, sizeof lanes);
    return lanes;
}

inline void Store(float* outValues, Floats inLanes)
{
    std::memcpy(outValues, &inLanes, sizeof inLanes);
}

/// Both answer the second value when the first is NaN.
inline Floats Min(Floats inFirst, Floats inSecond)
{
    return inFirst < inSecond ? inFirst : inSecond;
}

inline Floats Max(Floats inFirst, Floats inSecond)
{
    return inFirst > inSecond ? inFirst : inSecond;
}

/// Clears the sign bit: one instruction where a comparison of the value with its negation takes three.
inline Floats Abs(Floats inLanes)
{
    constexpr std::int32_t kAllButSign = 0x7fffffff;
    return reinterpret_cast<Floats>(reinterpret_cast<Ints>(inLanes) & kAllButSign);
}

/// Into 0 to `inHighest`; NaN gives 0.
inline Floats Clamp(Floats inLanes, float inHighest = 1)
{
    // Max has to come first, as it turns NaN into 0. Min on its own would turn NaN into
    // `inHighest`.
    return Min(Max(inLanes, Floats{}), Splat(inHighest));
}

// Rounds toward zero, so it matches the floor only from 0 upward: 2.9 gives 2, but -0.5 gives 0.
// The value has to fit into 32 bits.
inline Ints Truncate(Floats inLanes)
{
    return __builtin_convertvector(inLanes, Ints);
}

inline Floats ToFloats(Ints inLanes)
{
    return __builtin_convertvector(inLanes, Floats);
}

/// Swaps the rows and the columns.
inline std::array<Floats, kLanes> Transpose(const std::array<Floats, kLanes>& inRows)
{
    // Indices 0 to 3 pick from the first vector and 4 to 7 from the second. For rows a, b, c and
    // d, lowTop is a0 b0 a1 b1 and lowBottom is c0 d0 c1 d1; joining their first halves gives a0
    // b0 c0 d0, the first column.
    const Floats lowTop = __builtin_shufflevector(inRows[0], inRows[1], 0, 4, 1, 5);
    const Floats lowBottom = __builtin_shufflevector(inRows[2], inRows[3], 0, 4, 1, 5);
    const Floats highTop = __builtin_shufflevector(inRows[0], inRows[1], 2, 6, 3, 7);
    const Floats highBottom = __builtin_shufflevector(inRows[2], inRows[3], 2, 6, 3, 7);
    return {__builtin_shufflevector(lowTop, lowBottom, 0, 1, 4, 5),
            __builtin_shufflevector(lowTop, lowBottom, 2, 3, 6, 7),
            __builtin_shufflevector(highTop, highBottom, 0, 1, 4, 5),
            __builtin_shufflevector(highTop, highBottom, 2, 3, 6, 7)};
}

// Results of an operation can be chained freely, as nothing here limits them: differences may be
// negative and sums may exceed 1.
struct Pixels
{
    Floats GetHighest() const { return Max(mRed, Max(mGreen, mBlue)); }
    Floats GetLowest() const { return Min(mRed, Min(mGreen, mBlue)); }

    Floats mRed;
    Floats mGreen;
    Floats mBlue;
};

inline Pixels operator+(const Pixels& inLeft, const Pixels& inRight)
{
    return {inLeft.mRed + inRight.mRed, inLeft.mGreen + inRight.mGreen, inLeft.mBlue + inRight.mBlue};
}

inline Pixels operator-(const Pixels& inLeft, const Pixels& inRight)
{
    return {inLeft.mRed - inRight.mRed, inLeft.mGreen - inRight.mGreen, inLeft.mBlue - inRight.mBlue};
}

// Each lane has its own factor, so four pixels can be scaled differently; Splat gives them a
// common one.
inline Pixels operator*(const Pixels& inPixels, Floats inScale)
{
    return {inPixels.mRed * inScale, inPixels.mGreen * inScale, inPixels.mBlue * inScale};
}

inline Pixels operator*(const Matrix& inMatrix, const Pixels& inPixels)
{
    // A row of the matrix holds the weights of the three input channels for one output channel.
    const auto mix = [&](const Color& inRow) {
        return inRow[kRed] * inPixels.mRed + inRow[kGreen] * inPixels.mGreen + inRow[kBlue] * inPixels.mBlue;
    };
    return {mix(inMatrix.mRows[kRed]), mix(inMatrix.mRows[kGreen]), mix(inMatrix.mRows[kBlue])};
}

inline Pixels Grey(Floats inLevel)
{
    return {inLevel, inLevel, inLevel};
}

inline Pixels Clamp(const Pixels& inPixels, float inHighest = 1)
{
    return {Clamp(inPixels.mRed, inHighest), Clamp(inPixels.mGreen, inHighest), Clamp(inPixels.mBlue, inHighest)};
}

} // namespace VireoSDK
