// The suites that work on frames: handles, the cache and pixel copies.

#include "SuiteTables.h"

#include "Host/FrameCache.h"
#include "Media/Pellucid.h"
#include "velacore/FaultInjection.h"

#include <cstring>

using velacore::debug::ShouldFail;

namespace Host {
namespace {

SuiteResult Dispose(Frix inFrix)
{
    PD::DisposeFrix(inFrix);
    return kSuiteOK;
}

SuiteResult GetPixels(Frix inFrix, std::int32_t /*inAccess*/, void** outPixels)
{
    *outPixels = inFrix ? (*inFrix)->mPixels : nullptr;
    return inFrix ? kSuiteOK : kSuiteFailed;
}

SuiteResult GetPixelAspectRatio(Frix inFrix, std::uint32_t* outNumerator, std::uint32_t* outDenominator)
{
    if (!inFrix)
        return kSuiteFailed;

    const auto ratio = PD::GetVideoFrameFromFrix(inFrix)->GetDescription().mPixelAspect;
    *outNumerator = ratio.mNumerator;
    *outDenominator = ratio.mDenominator;
    return kSuiteOK;
}

SuiteResult AddFrame(std::uint32_t inClipIdentity, std::int32_t /*inStream*/, Frix inFrix, std::uint32_t inFrameNumber,
                     std::uint32_t inRequestValue, const void* inSettings, std::uint32_t inSettingsSize,
                     const CvSDKGuid* inColorSpace)
{
    if (!inFrix || ShouldFail("host.cache"))
        return kSuiteFailed;

    const HC::VideoFrameRef frame = PD::GetVideoFrameFromFrix(inFrix);
    const HC::FrameDescription& description = frame->GetDescription();
    GetFrameCache().Add({.mClipIdentity = inClipIdentity,
                         .mFrameNumber = inFrameNumber,
                         .mRequestValue = inRequestValue,
                         .mWidth = description.mWidth,
                         .mHeight = description.mHeight,
                         .mPixelFormat = description.mPixelFormat,
                         .mColorSpace = *inColorSpace,
                         .mSettings = {static_cast<const char*>(inSettings), inSettingsSize}},
                        frame);
    return kSuiteOK;
}

/// 0 for a format that has no rows of pixels.
std::int64_t CountRowBytes(CvPixelFormat inFormat, std::int64_t inWidth)
{
    constexpr std::int64_t kChannels = 4;
    if (inFormat == CvPixelFormat::BGRX32f)
        return inWidth * kChannels * std::int64_t{sizeof(float)};
    return inFormat == CvPixelFormat::BGRX8u ? inWidth * kChannels : 0;
}

/// Copies rows. It refuses to change the format or the size, which nothing asks of it.
SuiteResult Convert(CvPixelFormat inSourceFormat, std::uint32_t inSourceWidth, std::uint32_t inSourceHeight,
                    std::int32_t inSourceRowBytes, std::int32_t /*inSourceFields*/, const void* inSource,
                    CvPixelFormat inTargetFormat, std::uint32_t inTargetWidth, std::uint32_t inTargetHeight,
                    std::int32_t inTargetRowBytes, std::int32_t /*inTargetFields*/, void* outTarget,
                    std::int32_t /*inQuality*/)
{
    const std::int64_t bytes = CountRowBytes(inSourceFormat, inSourceWidth);
    const std::int64_t sourceStep = inSourceRowBytes;
    const std::int64_t targetStep = inTargetRowBytes;
    const bool isCopy =
        inSourceFormat == inTargetFormat && inSourceWidth == inTargetWidth && inSourceHeight == inTargetHeight;
    const bool rowsFit = bytes > 0 && bytes <= std::abs(sourceStep) && bytes <= std::abs(targetStep);
    if (!isCopy || !rowsFit || ShouldFail("host.convert"))
        return kSuiteFailed;

    for (std::int64_t row = 0; row < inSourceHeight; ++row)
        std::memcpy(static_cast<std::byte*>(outTarget) + row * targetStep,
                    static_cast<const std::byte*>(inSource) + row * sourceStep, bytes);
    return kSuiteOK;
}

} // namespace

constinit const FrixSuite kFrixSuite = {Dispose, GetPixels, {}, GetPixelAspectRatio};
constinit const FrixCacheSuite kFrixCacheSuite = {{}, AddFrame};
constinit const ImageProcessingSuite kImageProcessingSuite = {{}, Convert};

} // namespace Host
