#include "SaneRecord.h"

#include "ClipSettings.h"
#include "SettingsConversion.h"
#include "SidecarSettings.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Kestrel {
namespace {

/// An HDR clip has its normal track and its dark one, and no clip has more.
constexpr std::uint32_t kMostVideoTracks = 2;

/// The runs of floats in the record, by their offsets in it.
struct FloatRun
{
    std::size_t mOffset;
    std::size_t mCount;
};

constexpr std::size_t SettingsOffset(std::size_t inOffsetInSettings)
{
    return offsetof(ImportOptions, mImageSettings) + inOffsetInSettings;
}

constexpr FloatRun kFloatRuns[] = {
    {SettingsOffset(offsetof(ImageSettings, mKelvin)), 10},         // through mHRX
    {SettingsOffset(offsetof(ImageSettings, mPDlogGamma)), 11},     // and the luma curve
    {SettingsOffset(offsetof(ImageSettings, mShadow)), 41},         // through the lift, gamma and gain
    {SettingsOffset(offsetof(ImageSettings, mExposureAdjust)), 11}, // through the CDL
    {offsetof(ImportOptions, mHDRBlend), 1},
};
static_assert(offsetof(ImageSettings, mHRX) == offsetof(ImageSettings, mKelvin) + 9 * sizeof(float));
static_assert(offsetof(ImageSettings, mDebayerDetail) == offsetof(ImageSettings, mPDlogGamma) + 11 * sizeof(float));
static_assert(offsetof(ImageSettings, mTEB) == offsetof(ImageSettings, mShadow) + 41 * sizeof(float));
static_assert(offsetof(ImageSettings, mLutHandle) == offsetof(ImageSettings, mExposureAdjust) + 11 * sizeof(float));

float ReadFloat(const ImportOptions& inOptions, std::size_t inOffset)
{
    float value = 0;
    std::memcpy(&value, reinterpret_cast<const std::byte*>(&inOptions) + inOffset, sizeof value);
    return value;
}

void WriteFloat(ImportOptions& ioOptions, std::size_t inOffset, float inValue)
{
    std::memcpy(reinterpret_cast<std::byte*>(&ioOptions) + inOffset, &inValue, sizeof inValue);
}

template <class Visit>
void ForEachFloat(Visit inVisit)
{
    for (const FloatRun& run : kFloatRuns)
        for (std::size_t index = 0; index < run.mCount; ++index)
            inVisit(run.mOffset + index * sizeof(float));
}

bool HasOnlyFiniteNumbers(const ImportOptions& inOptions)
{
    bool finite = true;
    ForEachFloat([&](std::size_t inOffset) { finite = finite && std::isfinite(ReadFloat(inOptions, inOffset)); });
    return finite;
}

/// Every clip has its first track, also one that does not say how many it has.
bool NamesBlendOrTrack(std::int32_t inHDRMode, std::uint32_t inTrackCount)
{
    return inHDRMode >= KestrelClient::kHDRSimpleBlend &&
           inHDRMode < KestrelClient::kHDRFirstTrack + std::max<std::int64_t>(inTrackCount, 1);
}

/// What the clip would start from: its default settings and its sidecar's HDR choice.
ImportOptions MakeClipsOwnRecord(const ClipPtr& inClip)
{
    ImportOptions own = MakeDefaultImportOptions(*inClip);
    UpdateHDRSettingsFromVMD(inClip, own);
    return own;
}

/// The SDK's initial values, and the defaults of the record outside its image settings.
ImportOptions MakeFallbackRecord()
{
    ImportOptions fallback{};
    fallback.mImageSettings = ImportOptionsFromSDKSettings(SdkImageProcessingSettings{});
    fallback.mHDRMode = KestrelClient::kHDRFirstTrack;
    fallback.mHDRBlend = 0;
    return fallback;
}

} // namespace

bool IsSaneRecord(const ImportOptions& inOptions, std::uint32_t inTrackCount)
{
    return HasOnlyFiniteNumbers(inOptions) && NamesBlendOrTrack(inOptions.mHDRMode, inTrackCount);
}

bool IsSaneForSomeClip(const ImportOptions& inOptions)
{
    return IsSaneRecord(inOptions, kMostVideoTracks);
}

bool MakeSaneRecord(const ClipPtr& inClip, ImportOptions& ioOptions)
{
    // Without a clip, the record is the one to tell how many tracks its clip has.
    const std::uint32_t trackCount =
        inClip ? inClip->GetVideoTrackCount() : static_cast<std::uint32_t>(std::max(ioOptions.mTrackCount, 0));
    if (IsSaneRecord(ioOptions, trackCount))
        return true;

    const ImportOptions fallback = MakeFallbackRecord();
    const ImportOptions own = inClip ? MakeClipsOwnRecord(inClip) : fallback;
    ForEachFloat([&](std::size_t inOffset) {
        if (std::isfinite(ReadFloat(ioOptions, inOffset)))
            return;
        const float ownValue = ReadFloat(own, inOffset);
        WriteFloat(ioOptions, inOffset, std::isfinite(ownValue) ? ownValue : ReadFloat(fallback, inOffset));
    });
    if (!NamesBlendOrTrack(ioOptions.mHDRMode, trackCount))
        ioOptions.mHDRMode = NamesBlendOrTrack(own.mHDRMode, trackCount) ? own.mHDRMode : fallback.mHDRMode;
    return false;
}

} // namespace Kestrel
