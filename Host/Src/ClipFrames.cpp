// A clip's formats and frames.

#include "Host/Clip.h"

#include "Expect.h"
#include "Host/Suites.h"
#include "Media/Pellucid.h"

namespace Host {

std::vector<CvPixelFormat> Clip::ListPixelFormats() const
{
    std::vector<CvPixelFormat> formats;
    imPixelFormatRec record = {GetInstance(), CvPixelFormat::Unusable};
    int result = imDone;
    // The number of formats gathered so far is also the next index, so each success moves on by
    // one.
    while ((result = mModule.Call(imPixelFormatByIndex, IndexParam(std::ssize(formats)), &record)) == imDone)
        formats.push_back(CvPixelFormat{record.mPixelFormat});
    // Only running past the end is a proper finish. Any other code throws, so a failure halfway is
    // not mistaken for a short list.
    Expect(result, imIndexPastEnd, "cannot list the pixel formats");
    return formats;
}

std::vector<FrameSize> Clip::ListFrameSizes() const
{
    std::vector<FrameSize> sizes;
    imFrameSizeRec record{};
    record.mInstance = GetInstance();
    int result = imDone;
    // The codes differ from those of the pixel formats: imFrameSizeWritten brings an entry, and
    // imDone means that there are no more. The index starts at 0 and moves on only after an entry
    // is stored.
    for (; (result = mModule.Call(imFrameSizeByIndex, &record)) == imFrameSizeWritten; ++record.mIndex)
        sizes.push_back({record.mWidth, record.mHeight});
    Expect(result, imDone, "cannot list the frame sizes");
    return sizes;
}

CvSDKGuid Clip::GetColorSpace() const
{
    imColorDescriptorRec record{};
    record.mInstance = GetInstance();
    // The answer follows the options in force now, so it has to be asked again after they change.
    Expect(mModule.Call(imColorDescriptorForOptions, mOptions.get(), &record), imDone, "cannot read the colour space");
    return HC::VELAColorSpaceToCvSDKColorSpaceID(HC::VELAColorSpaceFromSEIColorCodes2(record.mCodes));
}

FrameRequest Clip::MakeRequest(std::uint32_t inFrameNumber, CvPixelFormat inFormat, std::uint32_t inScale) const
{
    // The product is formed in 64 bits and before the division. Dividing first would lose the
    // fraction at rates such as 30000/1001.
    const std::uint64_t ticks = std::uint64_t{kTicksPerSecond} * mVideoStream.mFrameRateDenominator;
    // Size and duration are whole numbers, rounded down: a height of 1080 at scale 16 becomes 67.
    // The scale is a divisor and must be at least 1.
    return {.mClipIdentity = mIdentity,
            .mFrameDuration = static_cast<std::int64_t>(ticks / mVideoStream.mFrameRateNumerator),
            .mFrameNumber = inFrameNumber,
            .mFormat = {static_cast<std::int32_t>(mVideoStream.mWidth / inScale),
                        static_cast<std::int32_t>(mVideoStream.mHeight / inScale), inFormat},
            .mColorSpace = GetColorSpace(),
            .mOptions = GetOptions()};
}

HC::VideoFrameRef Clip::GetFrame(const FrameRequest& inRequest) const
{
    Frix frix = nullptr;
    imSourceVideoRec record = inRequest.AsRecord();
    // The request describes a frame without saying who decodes it; the instance and the place for
    // the result are added here.
    record.mInstance = GetInstance();
    record.mResult = &frix;
    if (const int result = Call(imGetSourceVideo, &record); result != imDone)
        throw SelectorError("cannot decode frame " + std::to_string(inRequest.mFrameNumber), result);

    HC::VideoFrameRef frame = PD::GetVideoFrameFromFrix(frix);
    // The handle is disposed only after the frame reference has been obtained from it, and the
    // caller then holds just the reference.
    PD::DisposeFrix(frix);
    return frame;
}

} // namespace Host
