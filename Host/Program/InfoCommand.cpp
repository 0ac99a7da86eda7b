/*
 * Prints a clip's properties to standard output as labelled lines, followed by the importer's
 * details text as it comes. RunInfo opens the clip once and passes it through the printers in a
 * fixed order: video, audio, formats and sizes, timecode. The printers begin their lines with
 * StartLine, which lines the values up in one column.
 */
#include "OpenedClip.h"
#include "PixelFormatNames.h"

#include <iomanip>
#include <iostream>

namespace Host {
namespace {

std::ostream& StartLine(const std::string& inLabel)
{
    constexpr int kLabelWidth = 20;
    // The colon is joined to the label before the padding, so "Reel:" is followed by 15 spaces.
    // The width holds for the next output only, which leaves the caller's value unpadded; a longer
    // label would simply push its value to the right.
    return std::cout << std::left << std::setw(kLabelWidth) << inLabel + ':';
}

void PrintVideoStream(const Clip& inClip)
{
    const imStreamInfoRec& video = inClip.GetVideoStream();
    // The still flag chooses the singular "frame", not the count, so a moving clip of one frame
    // prints "1 frames".
    StartLine("Stream 0") << "video, " << video.mWidth << 'x' << video.mHeight << ", pixel aspect "
                          << video.mPixelAspectNumerator << ':' << video.mPixelAspectDenominator << ", "
                          << inClip.GetFrameCount() << (video.mIsStill ? " frame" : " frames") << " at "
                          << video.mFrameRateNumerator << '/' << video.mFrameRateDenominator << " frames/s\n";
}

// Needs a clip that it may change, because asking about a stream can replace the clip's options
// block.
void PrintAudioStreams(Clip& ioClip)
{
    for (const imStreamInfoRec& audio : ioClip.ListAudioStreams())
        StartLine("Stream " + std::to_string(audio.mStreamIndex))
            << "audio, mono, " << audio.mSampleRate << " Hz, "
            << (audio.mSampleKind == imSampleKindFloat ? "float" : "integer") << ", " << audio.mSampleFrames
            << " samples\n";
}

void PrintFormats(const Clip& inClip)
{
    StartLine("Pixel formats") << NamePixelFormats(inClip.ListPixelFormats()) << '\n';

    std::string sizes;
    // The space goes in front of each size but the first, giving "1920x1080 960x540" with none
    // left over at the end.
    for (const FrameSize size : inClip.ListFrameSizes())
        sizes += (sizes.empty() ? "" : " ") + std::to_string(size.mWidth) + 'x' + std::to_string(size.mHeight);
    StartLine("Frame sizes") << sizes << '\n';
}

void PrintTimecode(const Clip& inClip)
{
    const imTimecodeRec timecode = inClip.GetTimecode();
    StartLine("Timecode") << timecode.mPrimary.mText.Get() << '\n';
    StartLine("Alternate timecode") << timecode.mAlternate.mText.Get() << '\n';
    StartLine("Reel") << timecode.mReelName.Get() << '\n';
    StartLine("Preset") << timecode.mPresetName.Get() << '\n';
}

} // namespace

void RunInfo(const Arguments& inArguments)
{
    OpenedClip clip(inArguments);
    PrintVideoStream(*clip);
    PrintAudioStreams(*clip);
    PrintFormats(*clip);
    PrintTimecode(*clip);
    // Ends without a newline of its own; the text is passed on unchanged.
    std::cout << clip->GetDetails();
}

} // namespace Host
