/*
 * Turns a host request into a plain record, hashes that into an identifier, and works out the
 * decode mode and buffer size for a requested size. The two mode functions share one table of
 * reductions but differ in how they match a width and in what they fall back to.
 */
#include "DecodeParams.h"

#include "velacore/Diagnostics.h"

#include <utility>

namespace Kestrel {
namespace {

struct Reduction
{
    std::int32_t mDivisor;
    SdkDecodeMode mMode;
};

constexpr Reduction kReductions[] = {
    {1, SdkDecodeMode::FullPremium}, {2, SdkDecodeMode::HalfGood},       {4, SdkDecodeMode::QuarterGood},
    {8, SdkDecodeMode::EighthGood},  {16, SdkDecodeMode::SixteenthGood},
};

} // namespace

DecodeParams MakeDecodeParams(const imSourceVideoRec& inRequest, const imFrameFormat& inFormat,
                              std::uint64_t inClipIdentity, std::int64_t inFrameDuration)
{
    // The division rounds down to the frame that is showing: with a duration of 400, a time of
    // 1000 gives frame 2.
    return {
        .mClipIdentity = inClipIdentity,
        .mFrameNumber = static_cast<std::uint64_t>(inRequest.mTime / inFrameDuration),
        .mRequestedWidth = static_cast<std::uint32_t>(inFormat.mWidth),
        .mRequestedHeight = static_cast<std::uint32_t>(inFormat.mHeight),
        .mPixelFormat = inFormat.mPixelFormat,
        .mRequestValue = inRequest.mRequestValue,
        .mColorSpaceID = inRequest.mColorSpace,
        .mOptions = ReadImportOptions(inRequest.mOptions),
    };
}

RequestIdentifier MakeRequestIdentifier(const DecodeParams& inParams)
{
    constexpr std::string_view kDomain = "Vireo Decode Request Identifier";

    velacore::utility::Murmur3MixerState state;
    // Each field is hashed by itself, so padding between fields stays out of the identifier. A new
    // field of DecodeParams must be added to the call below, or requests that differ only in it
    // would share an identifier.
    const auto feed = [&](const auto&... inFields) { (UpdateHashState(state, &inFields, sizeof inFields), ...); };
    UpdateHashState(state, kDomain.data(), kDomain.size());
    feed(inParams.mClipIdentity, inParams.mFrameNumber, inParams.mRequestedWidth, inParams.mRequestedHeight,
         inParams.mPixelFormat, inParams.mRequestValue, inParams.mColorSpaceID, inParams.mOptions);
    return GetHashResult(state);
}

bool IsBayeredPixelFormat(CvPixelFormat inFormat)
{
    return inFormat == CvPixelFormat::RawCPU || inFormat == CvPixelFormat::RawGPU;
}

SdkDecodeMode CalculateDecodeMode(std::uint64_t inClipWidth, std::uint32_t inRequestedWidth)
{
    VELA_ASSERT(inRequestedWidth > 0, "");
    // Only the whole quotient counts: a clip width of 8192 gives 2 for 4096 and also for 3000, so
    // HalfGood for both. For 2730 it gives 3, which is not in the table, and a request wider than
    // the clip gives 0; both end at HalfPremium.
    const std::uint64_t quotient = inRequestedWidth > 0 ? inClipWidth / inRequestedWidth : 0;
    for (const Reduction& reduction : kReductions)
        if (std::cmp_equal(quotient, reduction.mDivisor))
            return reduction.mMode;
    return SdkDecodeMode::HalfPremium;
}

SdkDecodeMode GetDecodeModeForWidth(bool inPremiumHalf, std::int32_t inFullWidth, std::int32_t inRequestedWidth)
{
    // The width must match exactly: for 8192, 4096 is the half, but 3000 matches nothing and gets
    // FullPremium.
    for (const Reduction& reduction : kReductions)
        if (inRequestedWidth == inFullWidth / reduction.mDivisor)
            return inPremiumHalf && reduction.mMode == SdkDecodeMode::HalfGood ? SdkDecodeMode::HalfPremium
                                                                               : reduction.mMode;
    return SdkDecodeMode::FullPremium;
}

std::uint32_t GetBytesPerPixel(SdkPixelType inType)
{
    return inType == SdkPixelType::BGRAFloat ? 16 : 4;
}

std::uint64_t GetDecodeBufferSize(std::uint32_t inWidth, std::uint32_t inHeight, std::uint32_t inBytesPerPixel)
{
    constexpr std::uint64_t kPixelsPerGroup = 16;
    // Rounds up to whole groups: 1920 stays, 1921 becomes 1936. The 64-bit constant widens the
    // sum, so it cannot wrap.
    const std::uint64_t paddedWidth = (inWidth + kPixelsPerGroup - 1) / kPixelsPerGroup * kPixelsPerGroup;
    return paddedWidth * inBytesPerPixel * inHeight;
}

void WaitForFuture(const FrameFuture& inFuture)
{
    velacore::async::WaitForUntypedUntil(inFuture, std::chrono::steady_clock::now() + std::chrono::hours(24));
}

} // namespace Kestrel
