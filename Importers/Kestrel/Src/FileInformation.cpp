/*
 * Describes the streams of an open clip to the host, one per imGetInfo9 call: stream 0 is the
 * video, and the streams from 1 on are single audio channels. The answer imStreamFollows says that
 * there is another stream, and imDone that this was the last. The video call first brings the
 * settings in the host's memory block up to date. An audio call leaves its stream index in the
 * instance, where OnReadAudio later finds it.
 */
#include "Kestrel.h"

#include "HostServices.h"
#include "Migration.h"
#include "SaneRecord.h"

namespace Kestrel {
namespace {

using KestrelClient::ZenoR3FileClient;

std::uint32_t GetCodecTag(const ClipPtr& inClip)
{
    if (IsTRAWClip(inClip))
        return FourCC("TRAW");
    return IsVRWTEClip(inClip) ? FourCC("TVRW") : FourCC("VRWC");
}

void WriteVideoConstants(imStreamInfoRec& ioRecord)
{
    ioRecord.mBitDepth = 32;
    ioRecord.mConstant18 = 0;
    ioRecord.mConstant22 = 5;
    ioRecord.mConstant26 = 0;
    ioRecord.mConstant30 = 0;
    ioRecord.mConstant32 = 0;
    ioRecord.mConstant42 = 0;
    ioRecord.mConstant50 = 1;
    ioRecord.mConstant54 = 1;
    ioRecord.mConstant62 = 0;
    ioRecord.mConstant66 = 0;
    ioRecord.mConstant98 = 1;
    ioRecord.mConstant194 = 0;
    ioRecord.mConstant214 = 0;
    ioRecord.mConstant736 = 0;
}

/// 0 for a sample rate that gives no count.
std::uint64_t CountSampleFrames(const ZenoR3FileClient& inInfo)
{
    // The frame count is widened before the multiplication, so the product is formed in 64 bits.
    // For example, 100 frames at 25/1 and 48000 Hz give 100 / 25 * 48000 = 192000.
    const auto duration = static_cast<double>(std::uint64_t{inInfo.mFrameCount} * inInfo.mFrameRateDenominator);
    const double count = duration / inInfo.mFrameRateNumerator * inInfo.mSampleRate;
    // A rate of zero gives infinity, or NaN when there are no frames either, and both fail these
    // comparisons. That matters because converting a double that does not fit the integer type is
    // undefined.
    return count >= 0 && count < 0x1p64 ? static_cast<std::uint64_t>(count) : 0;
}

} // namespace

int Kestrel::OnGetInfo9(imStreamInfoRec& ioRecord)
{
    if (!HasOpenClip())
        return imFailed;
    if (ioRecord.mStreamIndex != 0)
        return DescribeAudioStream(ioRecord);

    const int answer = UpdateStoredOptions(ioRecord);
    return answer == imDone ? DescribeVideoStream(ioRecord) : answer;
}

int Kestrel::UpdateStoredOptions(imStreamInfoRec& ioRecord) const
{
    const MemoryFuncs& memory = GetMemoryFuncs(mStdParms);
    // Without a stored block the span is empty. IsCurrentRecord has to reject an empty span,
    // because the code after the migration dereferences mOptions.
    const std::span stored(static_cast<const std::byte*>(ioRecord.mOptions),
                           ioRecord.mOptions ? memory.GetBlockSize(ioRecord.mOptions) : 0);

    if (!IsCurrentRecord(stored))
    {
        // The old block goes only once the new one is there: it holds the user's settings.
        const ImportOptions migrated = MigrateStoredRecord(mClip, stored);
        HostBlock block = CopyToHostBlock(memory, &migrated, sizeof migrated);
        if (!block)
            return imOutOfMemory;
        if (ioRecord.mOptions)
            memory.DisposeBlock(ioRecord.mOptions);
        // From here on the block belongs to the host's record.
        ioRecord.mOptions = block.release();
    }

    auto& options = *static_cast<ImportOptions*>(ioRecord.mOptions);
    TerminateTexts(options);
    // A clip without HDR tracks can only show its first track. The blend is reset only together
    // with the mode; a record already set to the first track keeps its blend.
    if (!mClipInfo->HasHDRTracks() && options.mHDRMode != KestrelClient::kHDRFirstTrack)
    {
        options.mHDRMode = KestrelClient::kHDRFirstTrack;
        options.mHDRBlend = 0;
    }
    MakeSaneRecord(mClip, options);
    return imDone;
}

int Kestrel::DescribeVideoStream(imStreamInfoRec& ioRecord) const
{
    const ZenoR3FileClient& info = *mClipInfo;
    WriteVideoConstants(ioRecord);
    ioRecord.mHasVideo = 1;
    ioRecord.mHasAudio = 0;
    ioRecord.mWidth = info.mWidth;
    ioRecord.mHeight = info.mHeight;
    ioRecord.mCodecTag = GetCodecTag(mClip);
    ioRecord.mIsStill = info.mFrameCount == 1;
    ioRecord.mPixelAspectNumerator = info.mPixelAspectNumerator;
    ioRecord.mPixelAspectDenominator = info.mPixelAspectDenominator;
    // An open clip has a timing: the open refuses a clip without one.
    const VideoTiming timing = GetVideoTiming(info).value_or(VideoTiming{});
    ioRecord.mFrameRateNumerator = timing.mRateNumerator;
    ioRecord.mFrameRateDenominator = timing.mRateDenominator;
    ioRecord.mDuration = timing.mDuration;

    if (GetDebugBool("UseNewVireoSourceSettings", true))
        ioRecord.mSourceSettingsMatchName.Set(u"QX.VLMX VIREO.SourceSettings");
    return info.mAudioPresent ? imStreamFollows : imDone;
}

/// Each channel is a mono stream of its own.
int Kestrel::DescribeAudioStream(imStreamInfoRec& ioRecord)
{
    const ZenoR3FileClient& info = *mClipInfo;
    ioRecord.mHasVideo = 0;
    ioRecord.mHasAudio = 1;
    ioRecord.mChannelCount = 1;
    ioRecord.mSampleRate = info.mSampleRate;
    ioRecord.mSampleKind = mAudioIsFloat ? imSampleKindFloat : imSampleKindInteger;
    ioRecord.mSampleFrames = CountSampleFrames(info);
    ioRecord.mConstant194 = 0;
    mAudioStreamIndex = ioRecord.mStreamIndex;

    // With two channels, stream 1 answers imStreamFollows and stream 2 goes on to imDone.
    if (info.GetChannelCount() > ioRecord.mStreamIndex)
        return imStreamFollows;

    // Reached at the last channel and not at those before it, so one walk through the streams
    // reports the usage once.
    ReportImporterUsage(GetBasicSuite(mStdParms), mAudioIsFloat ? FourCC("fl32") : FourCC("in24"),
                        velacore::UTF8ToUTF16(info.mPath.Get()));
    return imDone;
}

} // namespace Kestrel
