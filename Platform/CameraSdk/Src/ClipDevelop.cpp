/*
 * Turns one exposure of a clip into a finished picture in the caller's buffer. Develop checks the
 * request and settles the grade, then ForEachBand hands out ranges of rows. For each range a
 * BandDeveloper gathers the light, blends in the dark track if asked, filters detail and renders
 * row by row. The grade has to be set before the first band runs, since each band reads it.
 */
#include "ClipImplementation.h"
#include "Demosaic.h"
#include "DetailFilter.h"
#include "HdrBlend.h"
#include "Render.h"

#include "velacore/FaultInjection.h"

namespace VireoSDK {
namespace {

/// A request for one picture.
struct Development
{
    // Divides by the divisor, so an unknown mode has to be ruled out first. The result is rounded
    // down: 4100 samples at a divisor of 8 give 512 pixels.
    int GetWidth() const { return mExposure.GetWidth() / mDivisor; }
    int GetHeight() const { return mExposure.GetHeight() / mDivisor; }
    std::size_t GetRowBytes() const { return GetWidth() * GetBytesPerPixel(mJob.mPixelType); }

    Exposure mExposure;
    int mDivisor;
    const SdkDecodeJob& mJob;
    // Null when nothing is to be blended.
    const SdkHdrProcessingSettings* mBlend;
    std::shared_ptr<const Grade> mGrade = nullptr;
};

/// Develops bands, in memory that it keeps from one to the next.
class BandDeveloper
{
public:
    bool Run(const Development& inPicture, Rows inRows)
    {
        const Grade& grade = *inPicture.mGrade;
        const int height = inPicture.GetHeight();
        // The filter looks at rows above and below the one it works on, so the band is gathered
        // with that margin, cut off at the picture's edges. Only the rows asked for are rendered.
        const bool filters = !grade.mDetail.IsNeutral();
        if (!GatherLight(inPicture, inRows.Widen(filters ? DetailFilter::kReach : 0).LimitTo(height)))
            return false;

        for (int row = inRows.mFirst; row < inRows.mEnd; ++row)
        {
            const PixelRow light = filters ? mFilter.Run(mLight, row, height, grade.mDetail) : mLight[row];
            // The buffer is filled bottom up: of 1080 rows, row 0 goes 1079 row lengths in and row
            // 1079 goes to the start. Each row has its own place, so bands do not overlap.
            const std::size_t position = (height - 1 - row) * inPicture.GetRowBytes();
            RenderRow(light, inPicture.GetWidth(), grade, inPicture.mJob.mPixelType,
                      static_cast<std::byte*>(inPicture.mJob.mBuffer) + position);
        }
        return true;
    }

private:
    bool GatherLight(const Development& inPicture, Rows inRows)
    {
        const Balance& balance = inPicture.mGrade->mBalance;
        if (!mDemosaicer.Run(inPicture.mExposure, inPicture.mDivisor, inRows, balance, mLight))
            return false;
        if (!inPicture.mBlend)
            return true;

        // The same frame, rows, divisor and balance as the normal track, so that both match pixel
        // for pixel.
        const Exposure dark{inPicture.mExposure.mFile, kDarkTrack, inPicture.mExposure.mFrame};
        if (!mDemosaicer.Run(dark, inPicture.mDivisor, inRows, balance, mDarkLight))
            return false;
        // The margin is blended as well, because the filter reads it.
        for (int row = inRows.mFirst; row < inRows.mEnd; ++row)
            BlendExposures(mLight[row], mDarkLight[row], inPicture.GetWidth(), balance.mClipLevel, *inPicture.mBlend);
        return true;
    }

    Demosaicer mDemosaicer;
    DetailFilter mFilter;
    Planes mLight;
    Planes mDarkLight;
};

Status Check(const Development& inPicture)
{
    const SdkDecodeJob& job = inPicture.mJob;
    // The divisor is tested before the size below divides by it.
    if (inPicture.mDivisor == 0 || GetBytesPerPixel(job.mPixelType) == 0 || !job.mBuffer)
        return kStatusInvalidArgument;
    // The size must match exactly; a larger buffer is refused too.
    if (job.mBufferSize != inPicture.GetRowBytes() * inPicture.GetHeight())
        return kStatusWrongBufferSize;
    return inPicture.mExposure.Check();
}

DecodeStatus Develop(const Clip& inClip, std::uint64_t inTrack, std::uint64_t inFrame, const SdkDecodeJob& inJob,
                     const SdkHdrProcessingSettings* inBlend)
{
    if (!inClip.GetImplementation().IsLoaded())
        return kStatusNotLoaded;
    if (velacore::debug::ShouldFail("sdk.develop"))
        return kStatusDecodeFailed;

    Development picture{{inClip.GetImplementation().mFile, inTrack, inFrame}, GetDivisor(inJob.mMode), inJob, inBlend};
    if (const Status status = Check(picture); status != kStatusOK)
        return status;

    Settings settings;
    if (inJob.mSettings)
        settings = *inJob.mSettings;
    else
        inClip.GetDefaultSettings(settings);
    picture.mGrade = GetGrade(settings);
    if (!picture.mGrade)
        return kStatusDecodeFailed;

    // A row of the picture stands for as many sensor rows as the divisor: a width of 8192 at a
    // divisor of 4 makes 32768 samples.
    const int samplesPerRow = picture.mExposure.GetWidth() * picture.mDivisor;
    const bool done = ForEachBand(picture.GetHeight(), samplesPerRow, [&](Rows inRows) {
        // One for each thread that runs bands, so its planes are reused between bands and pictures
        // without locks.
        thread_local BandDeveloper sDeveloper;
        return sDeveloper.Run(picture, inRows);
    });
    // One failed band fails the picture, though rows already rendered stay in the buffer.
    return done ? kStatusOK : kStatusReadFailed;
}

} // namespace

DecodeStatus Clip::DecodeVideoFrame(std::uint64_t inFrame, const SdkDecodeJob& inJob) const
{
    // Blending needs a dark track: with one track the settings in the job are ignored, with two
    // they apply.
    return Develop(*this, kNormalTrack, inFrame, inJob,
                   GetVideoTrackCount() > kDarkTrack ? inJob.mHdrSettings : nullptr);
}

DecodeStatus Clip::DecodeVideoFrame(std::uint64_t inTrack, std::uint64_t inFrame, const SdkDecodeJob& inJob) const
{
    // A track chosen by the caller is developed alone, even when the job carries HDR settings.
    return Develop(*this, inTrack, inFrame, inJob, nullptr);
}

} // namespace VireoSDK
