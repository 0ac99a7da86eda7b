// The suites that work on frames: handles, the cache and pixel copies.

#include "SuiteTables.h"

#include "Host/FrameCache.h"
#include "Media/Pellucid.h"
#include "velacore/FaultInjection.h"
#include "velacore/Threads.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

/// A copy at least this large is shared out over the band helpers, and goes past the processor's cache: the copier
/// never reads the new frame, and a frame that displaces the cache on its way in costs a read of every line that it
/// writes.
constexpr std::int64_t kLargeCopyBytes = std::int64_t{1} << 20;
/// What one thread takes of a large copy at a time.
constexpr std::int64_t kCopyBandBytes = std::int64_t{64} << 10;

#if defined(__SSE2__)
/// memcpy, but without bringing the target into the cache.
void CopyStreaming(std::byte* outTarget, const std::byte* inSource, std::size_t inBytes)
{
    constexpr std::size_t kChunk = sizeof(__m128i);
    const std::size_t head =
        std::min(inBytes, (kChunk - reinterpret_cast<std::uintptr_t>(outTarget) % kChunk) % kChunk);
    std::memcpy(outTarget, inSource, head);
    std::size_t done = head;
    for (; done + kChunk <= inBytes; done += kChunk)
        _mm_stream_si128(reinterpret_cast<__m128i*>(outTarget + done),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(inSource + done)));
    std::memcpy(outTarget + done, inSource + done, inBytes - done);
}

/// Streamed stores are ordered only by a fence, and the frame goes on to other threads: each thread fences its own.
void FinishStreaming()
{
    _mm_sfence();
}
#else
void CopyStreaming(std::byte* outTarget, const std::byte* inSource, std::size_t inBytes)
{
    std::memcpy(outTarget, inSource, inBytes);
}

void FinishStreaming() {}
#endif

void CopyRows(void* outTarget, std::int64_t inTargetStep, const void* inSource, std::int64_t inSourceStep,
              std::int64_t inRows, std::int64_t inBytes)
{
    const auto target = [&](std::int64_t inRow) { return static_cast<std::byte*>(outTarget) + inRow * inTargetStep; };
    const auto source = [&](std::int64_t inRow) {
        return static_cast<const std::byte*>(inSource) + inRow * inSourceStep;
    };
    const auto bytes = static_cast<std::size_t>(inBytes);
    if (inBytes * inRows < kLargeCopyBytes)
    {
        for (std::int64_t row = 0; row < inRows; ++row)
            std::memcpy(target(row), source(row), bytes);
        return;
    }

    const std::int64_t rowsPerBand = std::max<std::int64_t>(1, kCopyBandBytes / inBytes);
    const auto copyBand = [&](std::ptrdiff_t inBand, std::size_t) {
        const std::int64_t end = std::min(inRows, (inBand + 1) * rowsPerBand);
        for (std::int64_t row = inBand * rowsPerBand; row < end; ++row)
            CopyStreaming(target(row), source(row), bytes);
    };
    velacore::threads::ShareBands((inRows + rowsPerBand - 1) / rowsPerBand, copyBand,
                                  [](std::size_t) { FinishStreaming(); });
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

    CopyRows(outTarget, targetStep, inSource, sourceStep, inSourceHeight, bytes);
    return kSuiteOK;
}

} // namespace

constinit const FrixSuite kFrixSuite = {Dispose, GetPixels, {}, GetPixelAspectRatio};
constinit const FrixCacheSuite kFrixCacheSuite = {{}, AddFrame};
constinit const ImageProcessingSuite kImageProcessingSuite = {{}, Convert};

} // namespace Host
