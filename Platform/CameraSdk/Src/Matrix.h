/*
 * Small constexpr linear algebra for colours: a Matrix is three rows, and a product with a Color
 * takes one dot product per row. The matrix product and the inverse are both built from that and
 * from FromColumns. Products apply from right to left, so the factor beside the colour acts first.
 */
#pragma once

#include <array>

namespace VireoSDK {

/// Red, green and blue, or X, Y and Z.
using Color = std::array<float, 3>;
static_assert(sizeof(Color) == 3 * sizeof(float));

inline constexpr int kRed = 0;
inline constexpr int kGreen = 1;
inline constexpr int kBlue = 2;
inline constexpr int kChannels = 3;

struct Matrix
{
    std::array<Color, kChannels> mRows;
};

constexpr Matrix Diagonal(const Color& inScale)
{
    return {{{{inScale[kRed], 0, 0}, {0, inScale[kGreen], 0}, {0, 0, inScale[kBlue]}}}};
}

constexpr Matrix FromColumns(const Color& inFirst, const Color& inSecond, const Color& inThird)
{
    Matrix result{};
    for (int row = 0; row < kChannels; ++row)
        result.mRows[row] = {inFirst[row], inSecond[row], inThird[row]};
    return result;
}

inline constexpr Matrix kIdentity = Diagonal({1, 1, 1});

constexpr float Dot(const Color& inLeft, const Color& inRight)
{
    return inLeft[0] * inRight[0] + inLeft[1] * inRight[1] + inLeft[2] * inRight[2];
}

constexpr Color operator*(const Matrix& inMatrix, const Color& inColor)
{
    return {Dot(inMatrix.mRows[0], inColor), Dot(inMatrix.mRows[1], inColor), Dot(inMatrix.mRows[2], inColor)};
}

constexpr Matrix operator*(const Matrix& inLeft, const Matrix& inRight)
{
    // A unit vector picks one column out of the right matrix, and the left one then transforms
    // that column.
    const auto column = [&](int inIndex) { return inLeft * (inRight * kIdentity.mRows[inIndex]); };
    return FromColumns(column(0), column(1), column(2));
}

constexpr Matrix Invert(const Matrix& inMatrix)
{
    // Cross product of two rows, which is at right angles to both.
    const auto cross = [&](int inFirst, int inSecond) {
        const Color& a = inMatrix.mRows[inFirst];
        const Color& b = inMatrix.mRows[inSecond];
        return Color{a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
    };
    // The first row dotted with the cross product of the others is the determinant, which must not
    // be 0. For Diagonal({2, 4, 5}) it is 2 * 20 = 40, and the first entry of the inverse becomes
    // 20 / 40 = 0.5.
    const float scale = 1 / Dot(inMatrix.mRows[0], cross(1, 2));
    return Diagonal({scale, scale, scale}) * FromColumns(cross(1, 2), cross(2, 0), cross(0, 1));
}

} // namespace VireoSDK
