#pragma once

#include <cstdint>

namespace velamediatypes {

/// The framework's pixel format, a word of bit fields.
struct PixelFormat
{
    static constexpr std::uint32_t kLimitedRangeBit = 1u << 0;
    static constexpr std::uint32_t kDepthCodeShift = 1; ///< Three bits: 8, 10, 16, 16 (float), 24, 32 (float).
    static constexpr std::uint32_t kDepthCodeMask = 7u << kDepthCodeShift;
    static constexpr std::uint32_t kYUVBit = 1u << 7;
    static constexpr std::uint32_t kLayoutMask = 3u << 19;
    static constexpr std::uint32_t kLayoutInterleaved = 1u << 19;
    static constexpr std::uint32_t kLayoutCustom = 2u << 19;

    std::uint32_t mBits = 0;

    bool operator==(const PixelFormat&) const = default;
};

struct PixelAspectRatio
{
    std::uint32_t mNumerator = 1;
    std::uint32_t mDenominator = 1;

    /// The nearest fraction with a denominator of at most 1000. Square for what is no ratio (0, negative, NaN).
    static PixelAspectRatio FromDouble(double inRatio);
};

/// By the codes of cvSEIColorCodesRec2.
struct ColorSpace
{
    std::uint32_t mPrimaries = 0;
    std::uint32_t mTransfer = 0;

    bool operator==(const ColorSpace&) const = default;
};

} // namespace velamediatypes
