/*
 * Answers the host's questions about what the importer offers: file kinds, pixel formats, frame
 * sizes and color descriptors. Most handlers serve one list entry per index and return a special
 * code past the end. The size ladder has two users: OnFrameSizeByIndex reads one step of it for
 * the open clip, while OnPickReducedFrameSize searches it with the original size stored in the
 * options and so needs no open clip.
 */
#include "Kestrel.h"

#include "ColorCodes.h"
#include "DecodeParams.h"

namespace Kestrel {
namespace {

struct FileKind
{
    std::uint32_t mKind;
    std::string_view mName;
    std::string_view mExtension;
};

constexpr FileKind kFileKinds[] = {
    {FourCC("VRW "), "Vireo VRW Raw File", "vrw"},
    {FourCC("TEV "), "Tamber T-RAW file", "tev"},
};
constexpr std::uint32_t kFileKindCapabilities = 0xE008;

/// A sixteenth of the size, an eighth, and so on up to the whole.
int FrameSizeLadder(std::int32_t inWidth, std::int32_t inHeight, imFrameSizeRec& ioRecord)
{
    constexpr std::uint64_t kFullSizeStep = 4;

    // Two sensor formats do not offer their smallest sizes.
    std::uint64_t step = ioRecord.mIndex;
    if (inHeight == 2700 && inWidth == 3296)
        step += 1;
    if (inHeight == 2700 && inWidth == 4800)
        step += 2;
    if (step > kFullSizeStep)
        return imDone;

    // Index 0 of a 4800 x 2700 clip starts at step 2, so the divisor is 4 and the size 1200 x 675.
    // Index 2 gives the full size, and index 3 makes step 5, which ends the list.
    const std::int32_t divisor = 1 << (kFullSizeStep - step);
    ioRecord.mWidth = inWidth / divisor;
    ioRecord.mHeight = inHeight / divisor;
    return imFrameSizeWritten;
}

int WriteColorDescriptor(const cvSEIColorCodesRec2& inCodes, imColorDescriptorRec& ioRecord)
{
    ioRecord.mKind = imColorDescriptorRec::kKindSEICodes;
    ioRecord.mCodes = inCodes;
    return imDone;
}

} // namespace

int Kestrel::OnFileKindByIndex(std::int32_t inIndex, imFileKindRec& ioRecord)
{
    // Written before the index check, so these fields are filled even when the answer is
    // imIndexPastEnd.
    ioRecord.mCapabilities = kFileKindCapabilities;
    ioRecord.mConstant8 = 0;
    ioRecord.mConstant760 = 0;
    if (inIndex < 0 || inIndex >= std::ssize(kFileKinds))
        return imIndexPastEnd;

    const FileKind& kind = kFileKinds[inIndex];
    ioRecord.mKind = kind.mKind;
    CopyTerminated(kind.mName, ioRecord.mName, sizeof ioRecord.mName);
    ioRecord.mExtension.Set(kind.mExtension);
    return imDone;
}

int Kestrel::OnPixelFormatByIndex(std::int32_t inIndex, imPixelFormatRec& ioRecord) const
{
    if (!HasOpenClip())
        return imFailed;

    std::vector formats = {CvPixelFormat::BGRX32f, CvPixelFormat::BGRX8u};
    if (HC::IsGPUAccelerationAvailable() && mClipInfo->mGPUDecodable)
        formats.push_back(CvPixelFormat::RawGPU);
    // RawCPU has index 3 when RawGPU is in the list and 2 when it is not, so an index stands for a
    // fixed format only while the checks above give the same result.
    formats.push_back(CvPixelFormat::RawCPU);

    if (inIndex < 0 || inIndex >= std::ssize(formats))
        return imIndexPastEnd;
    ioRecord.mPixelFormat = formats[inIndex];
    return imDone;
}

int Kestrel::OnFrameSizeByIndex(imFrameSizeRec& ioRecord) const
{
    if (!HasOpenClip())
        return imFailed;
    return FrameSizeLadder(static_cast<std::int32_t>(mClip->GetWidth()), static_cast<std::int32_t>(mClip->GetHeight()),
                           ioRecord);
}

int Kestrel::OnPickReducedFrameSize(imReducedSizeRec& ioRecord) const
{
    // The raw roads cannot blend two exposures.
    const ImportOptions options = ReadImportOptions(ioRecord.mOptions);
    if (HC::IsGPUAccelerationAvailable() && IsBayeredPixelFormat(ioRecord.mPixelFormat) && options.mTrackCount >= 2 &&
        options.BlendsHDRTracks())
        return imFailed;

    // Any other level is a success that leaves the record as it came.
    if (ioRecord.mRequestLevel != imRequestLevelLow && ioRecord.mRequestLevel != imRequestLevelDraft)
        return imDone;
    ioRecord.mAnsweredLevel = imRequestLevelDraft;

    for (imFrameSizeRec size{};
         FrameSizeLadder(options.mOriginalWidth, options.mOriginalHeight, size) == imFrameSizeWritten; ++size.mIndex)
    {
        // The ladder rises, so the first size that passes is the smallest one allowed, and later
        // ones are no longer smaller than the record. From 3840 x 2160 with a smallest height of
        // 500, 240 x 135 and 480 x 270 fail, 960 x 540 is taken and 1920 x 1080 changes nothing.
        // If no size passes, the record keeps its own.
        const bool isSmaller = size.mWidth < ioRecord.mWidth || size.mHeight < ioRecord.mHeight;
        if (isSmaller && size.mHeight >= ioRecord.mSmallestHeight)
        {
            ioRecord.mWidth = size.mWidth;
            ioRecord.mHeight = size.mHeight;
        }
    }
    return imDone;
}

int Kestrel::OnColorDescriptorByIndex(std::int32_t inIndex, imColorDescriptorRec& ioRecord) const
{
    const auto codes = GetOfferedColorCodes(inIndex);
    return codes ? WriteColorDescriptor(*codes, ioRecord) : imNoMoreColorDescriptors;
}

int Kestrel::OnColorDescriptorForOptions(const void* inOptions, imColorDescriptorRec& ioRecord) const
{
    if (!inOptions)
        return imFailed;
    const ImageSettings settings = ReadImportOptions(inOptions).mImageSettings;
    return WriteColorDescriptor(MakeSEIColorCodes(settings.mColorSpace, settings.mGammaCurve, CvPixelFormat::BGRX32f),
                                ioRecord);
}

} // namespace Kestrel
