/*
 * Answers the host's questions about an open clip: its descriptive text, its timecodes and names,
 * and the samples of one audio channel. Each handler fails without an open clip and writes its
 * results into the host's record. Reading audio also depends on an earlier imGetInfo9 call, which
 * chose the stream.
 */
#include "Kestrel.h"

#include "Audio.h"
#include "ClipDetails.h"

namespace Kestrel {

using namespace KestrelClient;

namespace {

// Both the size told to the host and the limit of the copy, so the two cannot drift apart.
constexpr std::uint32_t kDetailsBufferSize = 8192;

imTimecode MakeTimecode(std::string_view inText, const ZenoR3FileClient& inInfo)
{
    imTimecode timecode{{}, inInfo.mFrameRateNumerator, inInfo.mFrameRateDenominator};
    timecode.mText.Set(inText);
    return timecode;
}

} // namespace

int Kestrel::OnDescribeClip(imDetailsRec& ioRecord) const
{
    if (!HasOpenClip())
        return imFailed;

    // A call without a buffer asks for the size, and a call with one gets the text. The size is
    // not read back from the record, so the buffer must hold kDetailsBufferSize bytes.
    if (ioRecord.mBuffer)
        CopyTerminated(MakeClipDetailsText(*mClip, *mClipInfo), ioRecord.mBuffer, kDetailsBufferSize);
    else
        ioRecord.mBufferSize = kDetailsBufferSize;
    return imDone;
}

int Kestrel::OnGetTimecodeInfo(imTimecodeRec& ioRecord) const
{
    if (!HasOpenClip())
        return imFailed;

    const ZenoR3FileClient& info = *mClipInfo;
    const ImportOptions options = ReadImportOptions(ioRecord.mOptions);
    // Without a settings record the clip's own preference decides which timecode is primary; the
    // other one becomes the alternate.
    const bool edgeFirst = ioRecord.mOptions ? info.ResolveTimecode(options.mTimecodePreference) == kTimecodeEdge
                                             : info.mTimecodePreference == kTimecodeEdge;
    const imTimecode edge = MakeTimecode(info.mEdgeTimecode.Get(), info);
    const imTimecode absolute = MakeTimecode(info.mAbsoluteTimecode.Get(), info);
    ioRecord.mPrimary = edgeFirst ? edge : absolute;
    ioRecord.mAlternate = edgeFirst ? absolute : edge;

    ioRecord.mReelName.Set(info.mReelName.Get().empty() ? "untitled" : info.mReelName.Get());
    ioRecord.mAlternateReelName = ioRecord.mReelName;
    ioRecord.mPresetName.Set(velacore::UTF16ToUTF8(options.mPresetName.Get()));
    ioRecord.mIsValid = 1;
    return imDone;
}

int Kestrel::OnReadAudio(imAudioRec& ioRecord)
{
    const std::uint32_t stream = mAudioStreamIndex;
    if (!HasOpenClip() || stream == 0 || stream > mClipInfo->GetChannelCount() || !ioRecord.mBuffers ||
        !ioRecord.mBuffers[0])
        return imFailed;

    // Stream 0 is the video, so audio stream 1 is channel 0. With two channels, streams 1 and 2
    // pass the test above and 3 fails.
    const AudioChannel channel{*mClip, mClipInfo->GetChannelCount(), stream - 1};
    const auto start = static_cast<std::uint64_t>(ioRecord.mStart);
    const auto read = mAudioIsFloat ? ReadAudioChannelFloat : ReadAudioChannelInt;
    const std::size_t count = read(channel, start, {ioRecord.mBuffers[0], ioRecord.mCount});

    mClipInfo->mNextAudioSample = static_cast<std::int64_t>(start + count);
    return count > 0 ? imDone : imFailed;
}

} // namespace Kestrel
