/*
 * Starts and stops the SDK and answers queries about one clip. Load replaces the whole
 * implementation, and the status it leaves there decides whether timecodes are given. The plain
 * getters do not look at that status: they read the header and metadata as they are, so sizes and
 * counts are 0 until a load has succeeded. SdkInitialize has to come before Load.
 */
#include "ClipImplementation.h"
#include "Timecode.h"

#include "velacore/FaultInjection.h"

#include <atomic>

using velacore::debug::ShouldFail;

namespace {

// Only Load looks at this, so a clip loaded before SdkFinalize can still be queried after it.
std::atomic<bool> sInitialized{false};

} // namespace

VireoSDK::Status SdkInitialize(const char* /*inLibraryFolder*/, std::uint32_t /*inFlags*/)
{
    if (ShouldFail("sdk.initialize"))
        return VireoSDK::kStatusInitializationFailed;
    sInitialized = true;
    return VireoSDK::kStatusOK;
}

void SdkFinalize()
{
    // Finalising cannot fail; the site lets it be observed.
    ShouldFail("sdk.finalize");
    sInitialized = false;
}

const char* SdkVersionString()
{
    return "Kestrel stand-in camera SDK 1.0";
}

namespace VireoSDK {

Clip::Clip() : mImplementation(std::make_unique<Implementation>()) {}

Clip::Clip(const char* inPath) : Clip()
{
    Load(inPath);
}

Clip::~Clip() = default;

Status Clip::Load(const char* inPath)
{
    // Starting afresh means that a failed load leaves no header, items or sidecar of the former
    // clip. References to the former implementation dangle from here on.
    mImplementation = std::make_unique<Implementation>();
    Implementation& clip = *mImplementation;
    if (!sInitialized)
        return clip.mStatus = kStatusNotInitialized;
    if (!inPath)
        return clip.mStatus = kStatusInvalidArgument;

    // An injected failure skips Open, so the header stays empty as after a real one.
    const Status status = ShouldFail("sdk.load") ? kStatusReadFailed : clip.mFile.Open(inPath);
    // The path is the absolute one that Open stored, so this has to follow it.
    if (status == kStatusOK)
        clip.mSidecar.emplace(clip.mFile.GetPath());
    return clip.mStatus = status;
}

Status Clip::GetStatus() const
{
    return mImplementation->mStatus;
}

std::uint64_t Clip::GetWidth() const
{
    return mImplementation->mFile.GetHeader().mWidth;
}

std::uint64_t Clip::GetHeight() const
{
    return mImplementation->mFile.GetHeader().mHeight;
}

std::uint64_t Clip::GetFrameCount() const
{
    return mImplementation->mFile.GetHeader().mFrames;
}

float Clip::GetFrameRate() const
{
    // The casts read the items as unsigned, so -1 counts as 4294967295. A double holds each 32-bit
    // value exactly, and only the quotient is rounded to float: 24000 / 1001 gives about 23.976.
    const double numerator = static_cast<std::uint32_t>(GetMetadataInt(Keys::kRateNumerator));
    const double denominator = static_cast<std::uint32_t>(GetMetadataInt(Keys::kRateDenominator));
    return denominator == 0 ? 0 : static_cast<float>(numerator / denominator);
}

std::uint32_t Clip::GetVideoTrackCount() const
{
    return mImplementation->mFile.GetHeader().mTracks;
}

std::uint32_t Clip::GetMinimumColorVersion() const
{
    return GetMetadataInt(Keys::kMinimumColorVersion);
}

std::uint32_t Clip::GetReservedClipValue() const
{
    return GetMetadataInt(Keys::kReservedValue);
}

bool Clip::HasMetadata(const char* inKey) const
{
    return mImplementation->mFile.GetMetadata().Has(inKey);
}

std::int32_t Clip::GetMetadataInt(const char* inKey) const
{
    return mImplementation->mFile.GetMetadata().GetInt(inKey);
}

float Clip::GetMetadataFloat(const char* inKey) const
{
    return mImplementation->mFile.GetMetadata().GetFloat(inKey);
}

std::string Clip::GetMetadataString(const char* inKey) const
{
    return std::string(mImplementation->mFile.GetMetadata().GetText(inKey));
}

std::string Clip::GetEdgeTimecode(std::uint64_t inFrame) const
{
    if (!mImplementation->IsLoaded())
        return {};
    return FormatTimecode(GetMetadataString(Keys::kStartEdgeTimecode), inFrame, GetFrameRate());
}

std::string Clip::GetAbsoluteTimecode(std::uint64_t inFrame) const
{
    if (!mImplementation->IsLoaded())
        return {};
    return FormatTimecode(GetMetadataString(Keys::kStartAbsoluteTimecode), inFrame, GetFrameRate());
}

} // namespace VireoSDK
