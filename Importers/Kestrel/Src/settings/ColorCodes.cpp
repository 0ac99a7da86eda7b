/*
 * Describes the importer's color spaces, gamma curves and pixel formats as SEI color codes for the
 * host. One function describes a given combination, the other lists the offered ones by index, and
 * both take bit depth, color model and range from the bits of the converted pixel format.
 */
#include "ColorCodes.h"

#include "ImportOptions.h"
#include "Media/Halcyon.h"

#include <array>

namespace Kestrel {
namespace {

using velamediatypes::PixelFormat;

constexpr std::uint32_t kSceneReferred = 1;
constexpr std::uint32_t kDisplayReferred = 2;

std::uint32_t GetBitDepth(PixelFormat inFormat)
{
    // Indexed by the format's depth code, which must stay below 8: code 1 gives 10 bits, code 5
    // gives 32, and codes 6 and 7 give 0.
    constexpr std::array<std::uint32_t, 8> kDepths = {8, 10, 16, 16, 24, 32, 0, 0};
    // Layouts other than interleaved report a depth of 0, whatever their depth code is.
    if ((inFormat.mBits & PixelFormat::kLayoutMask) != PixelFormat::kLayoutInterleaved)
        return 0;
    return kDepths[(inFormat.mBits & PixelFormat::kDepthCodeMask) >> PixelFormat::kDepthCodeShift];
}

} // namespace

cvSEIColorCodesRec2 MakeSEIColorCodes(std::int32_t inColorSpace, std::int32_t inGammaCurve, CvPixelFormat inFormat)
{
    const PixelFormat format = HC::SDKToBEPixelFormat(inFormat);
    // The curve decides both the transfer code and the referred field, while the primaries depend
    // on the color space alone. Wide gamut with another curve thus gives camera primaries, a Rec.
    // 709 transfer and display-referred.
    const bool isLog = inGammaCurve == KestrelClient::kGammaSceneLog10;
    return {
        .mPrimaries = inColorSpace == KestrelClient::kColorSpaceWideGamut ? kSEICodeCamera : kSEICodeRec709,
        .mTransfer = isLog ? kSEICodeCamera : kSEICodeRec709,
        .mMatrix = 0,
        .mBitDepth = GetBitDepth(format),
        .mColorModel = format.mBits & PixelFormat::kYUVBit ? 2u : 1u,
        .mRange = format.mBits & PixelFormat::kLimitedRangeBit ? 2u : 1u,
        .mReferred = isLog ? kSceneReferred : kDisplayReferred,
    };
}

// Valid indexes run from 0 to 3 and anything else gives an empty result, so a caller can count up
// from 0 until nothing comes back.
std::optional<cvSEIColorCodesRec2> GetOfferedColorCodes(std::int32_t inIndex)
{
    constexpr std::array<std::pair<std::uint32_t, std::uint32_t>, 4> kPrimariesAndTransfers = {{
        {kSEICodeCamera, kSEICodeCamera},
        {kSEICodeRec709, kSEICodeRec709},
        {kSEICodeCamera, kSEICodeRec709},
        {kSEICodeRec709, kSEICodeCamera},
    }};
    if (inIndex < 0 || inIndex >= std::ssize(kPrimariesAndTransfers))
        return std::nullopt;

    // One format stands for all four entries, so they differ only in primaries and transfer.
    const PixelFormat format = HC::SDKToBEPixelFormat(CvPixelFormat::BGRX32f);
    return cvSEIColorCodesRec2{
        .mPrimaries = kPrimariesAndTransfers[inIndex].first,
        .mTransfer = kPrimariesAndTransfers[inIndex].second,
        .mMatrix = 0,
        .mBitDepth = GetBitDepth(format),
        .mColorModel = format.mBits & PixelFormat::kYUVBit ? 0u : 1u,
        .mRange = format.mBits & PixelFormat::kLimitedRangeBit ? 0u : 1u,
        .mReferred = kSceneReferred,
    };
}

} // namespace Kestrel
